// Records of users as the catalogue's friend lists hold them: anyone on the player's Facebook list
// (UserInfo), a user who plays the game with the public game record (AppUserInfo), and the owned
// creatures and equipment slots of such a user.
#pragma once

#include <map>
#include <string>

#include <json/value.h>

#include "Classes/data/EncodeInt.h"

/// A friend as the Facebook kit reports it.
struct FacebookFriend {
    std::string id;
    std::string name;
    std::string photoPath;
    bool installed = false;  // the friend has the game
};

/// One owned creature: its catalogue key, level and damage at that level.
struct CreatureInfo {
    std::string id;
    EncodeInt level;
    EncodeInt damage;
};

/// One equipment slot ("slot1", "slot2", ...) and the creature in it ("" when empty).
struct CreatureOrderInfo {
    std::string slot;
    std::string creatureId;
};

class UserInfo {
  public:
    virtual ~UserInfo() = default;
    void updateFromFB(const FacebookFriend& fbFriend);

    std::string userId;
    std::string name;
    std::string photoPath;
};

class AppUserInfo : public UserInfo {
  public:
    /// Applies the members of a public game record that are present.
    virtual void updateFromServer(const Json::Value& v);
    /// Merges c["items"]: level as sent, damage from the creature catalogue.
    void updateCreatureInfo(const Json::Value& c);
    /// Merges c["order"]: slot key -> creature key.
    void updateCreatureOrderInfo(const Json::Value& c);
    /// The owned record, or a shared empty record (level 0, damage 0).
    const CreatureInfo& getCreatureInfoById(const std::string& id) const;
    /// The owned creature with the highest damage (first in key order among equals), or the empty record.
    const CreatureInfo& getTopCreatureInfo() const;

    EncodeInt rank;
    EncodeInt exp;
    EncodeInt topScore;
    EncodeInt topFloor;
    std::string gameMsg;
    std::string selectedChar;
    std::map<std::string, CreatureInfo> creatures;
    std::map<std::string, CreatureOrderInfo> creatureOrder;
};

/// True when a ranks above b on the leaderboard: higher top floor, then higher top score.
struct AppUserRankCompare {
    bool operator()(const AppUserInfo* a, const AppUserInfo* b) const {
        if (a->topFloor != b->topFloor) return a->topFloor > b->topFloor;
        return a->topScore > b->topScore;
    }
};
