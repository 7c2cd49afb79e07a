/*
 * Merges Facebook details and public game records into user objects. A record's creature part is
 * split into owned creatures and equipment slots, and damage is worked out from the InfoManager
 * catalogue at that moment. The creature catalogue therefore has to be built before records are
 * applied, as stored damage does not follow later catalogue changes.
 */
#include "Classes/data/UserInfo.h"

#include <cstdint>

#include "Classes/data/InfoManager.h"
#include "Classes/data/JsonAccess.h"

void UserInfo::updateFromFB(const FacebookFriend& fbFriend) {
    userId = fbFriend.id;
    name = fbFriend.name;
    photoPath = fbFriend.photoPath;
}

void AppUserInfo::updateFromServer(const Json::Value& v) {
    using namespace json_access;
    if (has(v, "exp")) exp = getInt(v, "exp");
    if (has(v, "gameMsg")) gameMsg = getString(v, "gameMsg");
    // Unlike the other fields, these two are replaced together: a board that lacks one of them
    // sets it to 0.
    if (const Json::Value* board = member(v, "leaderBoard")) {
        topScore = getInt(*board, "topScore");
        topFloor = getInt(*board, "topFloor");
    }
    if (has(v, "selectedChar")) selectedChar = getString(v, "selectedChar");
    if (const Json::Value* creature = member(v, "creature")) {
        updateCreatureInfo(*creature);
        updateCreatureOrderInfo(*creature);
    }
}

void AppUserInfo::updateCreatureInfo(const Json::Value& c) {
    const Json::Value& items = json_access::getObject(c, "items");
    if (items.empty()) return;
    for (auto it = items.begin(); it != items.end(); ++it) {
        const std::string key = it.name();
        const ShopCreatureItem& kind = InfoManager::Inst()->getCreatureItemById(key);
        // Creates the entry on first sight and updates it afterwards; creatures not named in the
        // items keep their old values.
        CreatureInfo& info = creatures[key];
        info.id = key;
        info.level = json_access::getInt(*it, "lev");
        // In 64 bits: level and power-up come from the network.
        int64_t damage =
            static_cast<int64_t>(kind.damage) + (static_cast<int64_t>(info.level) - 1) * kind.powerup;
        // Level 1 has the base damage and each further level adds one power-up: base 100, power-up
        // 15 and level 4 give 100 + 3 * 15 = 145.
        info.damage = static_cast<int32_t>(damage);
    }
}

void AppUserInfo::updateCreatureOrderInfo(const Json::Value& c) {
    const Json::Value& order = json_access::getObject(c, "order");
    if (order.empty()) return;
    for (auto it = order.begin(); it != order.end(); ++it) {
        const std::string key = it.name();
        // Replaces the whole slot record, while slots the order does not mention stay as they
        // were.
        creatureOrder[key] = CreatureOrderInfo{key, json_access::toString(*it)};
    }
}

const CreatureInfo& AppUserInfo::getCreatureInfoById(const std::string& id) const {
    static const CreatureInfo kEmpty;
    auto it = creatures.find(id);
    return it == creatures.end() ? kEmpty : it->second;
}

const CreatureInfo& AppUserInfo::getTopCreatureInfo() const {
    static const CreatureInfo kEmpty;
    // Starting from null rather than the empty record lets a creature with damage 0 still be
    // chosen when it is the only one.
    const CreatureInfo* top = nullptr;
    for (const auto& entry : creatures) {
        if (!top || entry.second.damage > top->damage) top = &entry.second;
    }
    return top ? *top : kEmpty;
}
