// A small game data document for the server tests: creatures, creature-shop offers, characters and
// missions, loaded into the data store and the catalogue.
#pragma once

#include <string>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"

namespace server_test {

/// The catalogue sections as one document; `missions` replaces the mission section's JSON.
inline std::string testGameDataDocument(const std::string& missions) {
    return R"({
  "creature": {"order": ["a", "b", "c", "c2", "c7", "low"], "data": {
    "a":   {"uid": "a",   "grade": 2, "damage": 10, "powerup": 1},
    "b":   {"uid": "b",   "grade": 2, "damage": 30, "powerup": 0},
    "c":   {"uid": "c",   "grade": 2, "damage": 30, "powerup": 0},
    "c2":  {"uid": "c2",  "grade": 3, "damage": 40, "powerup": 3},
    "c7":  {"uid": "c7",  "grade": 1, "damage": 25, "powerup": 3},
    "low": {"uid": "low", "grade": 1, "damage": 5,  "powerup": 1}}},
  "creatureshop": {"order": ["shop_gem", "shop_gold"], "data": {
    "shop_gem":  {"uid": "shop_gem",  "price_type": "gem",  "price": 30},
    "shop_gold": {"uid": "shop_gold", "price_type": "gold", "price": 900}}},
  "char": {"order": ["char_01", "char_02"], "data": {
    "char_01": {"uid": "char_01"}, "char_02": {"uid": "char_02"}}},
  "mission": )" +
           missions + "}";
}

inline const char* kDefaultMissions = R"({"order": ["m_play", "m_pop", "m_invite"], "data": {
    "m_play":   {"uid": "m_play",   "missiontype": "misson_play_count",    "goalvalue": 3},
    "m_pop":    {"uid": "m_pop",    "missiontype": "misson_bubble_blast",  "goalvalue": 100},
    "m_invite": {"uid": "m_invite", "missiontype": "misson_invite_friend", "goalvalue": 2}}})";

/// Loads the document and builds the catalogue from it.
inline bool loadTestCatalogue(const std::string& missions = kDefaultMissions) {
    if (!Singleton<DataManager>::instance()->makeGameDataFromJSon(testGameDataDocument(missions)))
        return false;
    InfoManager::Inst()->buildAllFromGameData();
    return true;
}

}  // namespace server_test
