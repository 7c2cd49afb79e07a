// The typed catalogue built from the game data, the server's game parameters, the friend lists and the
// sorted views of the leaderboard and the inbox. One instance, InfoManager::Inst(); clearAll() drops it
// with everything it holds.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/data/GameInfo.h"
#include "Classes/data/IncomingGameRequest.h"
#include "Classes/data/UserInfo.h"
#include "engine/base/Ref.h"

/// How the catalogue reaches what lives outside it: the player's own profile and the Facebook kit's
/// pending requests. Installed once by their owners; it outlives every InfoManager instance.
struct InfoManagerLinks {
    /// The player's profile record, or null when there is none yet.
    std::function<AppUserInfo*()> player;
    /// The player owns the character `uid`.
    std::function<bool(const std::string& uid)> ownsCharacter;
    /// The kit's pending incoming game requests.
    std::function<std::vector<eng::RefPtr<IncomingGameRequest>>()> pendingRequests;
    /// The player plays without Facebook (the inbox stays empty).
    std::function<bool()> guestMode;
};

class InfoManager {
  public:
    static InfoManager* Inst();
    static void clearAll();
    static void setLinks(InfoManagerLinks links);
    static const InfoManagerLinks& links();
    virtual ~InfoManager() = default;

    // Builders over the game data; each first empties what it builds.
    void updateCharacterFromServer();
    void updateCreatureFromServer();
    void makeCreatureBuyItemFromServer();
    void makeMonsterInfoFromServer();
    void makeMissionInfoFromServer();
    void makeTipInfoListFromServer();
    void makeOtherAppInstallInfoListFromServer();
    void makeInGameEvnetInfoFromServer();
    /// Every builder, in the order the load sequence runs them.
    void buildAllFromGameData();
    /// After a language change: the names, descriptions and tips of the records already built show the
    /// new language; no record moves.
    void relocalizeTexts();

    // Lookups: the record, or the shared empty record of its kind.
    const ShopCharacterItem& getCharacterItemById(const std::string& uid) const;
    const ShopCreatureItem& getCreatureItemById(const std::string& uid) const;
    const MonsterInfo& getMonsterInfoById(const std::string& uid) const;
    const MissionInfo& getMissionInfoById(const std::string& uid) const;
    const OtherAppInstallInfo& getOtherAppInstallInfoById(const std::string& intid) const;
    const InGameEventInfo& getInGameEventInfoById(const std::string& uid) const;
    const AppUserInfo& getAppUserInfoById(const std::string& userId) const;

    // Collections.
    const std::map<std::string, ShopCreatureItem>& getCreatureItem() const { return creatures_; }
    const std::vector<const CreatureBuyItemInfo*>& getCreatureBuyItemInfo() const { return creatureBuyList_; }
    const std::vector<const MonsterInfo*>& getMonsterInfoList() const { return monsterList_; }
    const std::vector<const MissionInfo*>& getMissionInfoList() const { return missionList_; }
    const std::vector<TipInfo>& getTipInfoList() const { return tips_; }
    const std::map<std::string, InGameEventInfo>& getInGameEventInfo() const { return events_; }
    const std::map<std::string, OtherAppInstallInfo>& getOtherAppInstallInfo() const { return otherApps_; }
    const std::vector<AppUserInfo*>& getAppUserInfoList() const { return appUserList_; }
    const std::vector<UserInfo*>& getUserInfoList() const { return userList_; }
    GameInfo& getGameInfo() { return gameInfo_; }
    /// Characters in catalogue order with the player's selected character first; rebuilt on every call.
    const std::vector<const ShopCharacterItem*>& getCharacterItemList();

    // Monsters defeated in the current game.
    void addClearedMonsterInfo(const MonsterInfo* monster);
    void clearClearedMonsterInfoList() { clearedMonsters_.clear(); }
    const std::vector<const MonsterInfo*>& getClearedMonsterInfoList() const { return clearedMonsters_; }

    // Friend lists.
    /// The player first, then each friend into the app-user or the non-app list. Null: only the player.
    void updateFriendListFromFB(const std::vector<FacebookFriend>* friends);
    /// Public game records by user id, for users already in the app-user map (and the player's own).
    void updateFriendListFromServer(const Json::Value& data);

    /// Users with a game record, best first, with their rank set.
    std::vector<AppUserInfo*> makeSortedAppUserInfoList();
    /// Unexpired pending gifts, newest first, at most messageLimit; empty in guest mode.
    std::vector<eng::RefPtr<IncomingGameRequest>> makeSortedMsgInfo();
    /// The inbox rule over a given set of pending requests.
    std::vector<eng::RefPtr<IncomingGameRequest>> sortMsgInfo(
        const std::vector<eng::RefPtr<IncomingGameRequest>>& pending) const;

  private:
    InfoManager() = default;

    std::map<std::string, AppUserInfo> appUsers_;
    std::vector<AppUserInfo*> appUserList_;
    std::map<std::string, UserInfo> users_;
    std::vector<UserInfo*> userList_;
    GameInfo gameInfo_;

    std::map<std::string, ShopCharacterItem> characters_;
    std::vector<const ShopCharacterItem*> characterList_;
    std::vector<const ShopCharacterItem*> characterListSelectedFirst_;
    std::map<std::string, ShopCreatureItem> creatures_;
    std::map<std::string, CreatureBuyItemInfo> creatureBuy_;
    std::vector<const CreatureBuyItemInfo*> creatureBuyList_;
    std::map<std::string, MonsterInfo> monsters_;
    std::vector<const MonsterInfo*> monsterList_;
    std::map<std::string, MissionInfo> missions_;
    std::vector<const MissionInfo*> missionList_;
    std::vector<TipInfo> tips_;
    std::map<std::string, OtherAppInstallInfo> otherApps_;
    std::map<std::string, InGameEventInfo> events_;
    std::vector<const MonsterInfo*> clearedMonsters_;
};
