// The player's profile: the public game record of AppUserInfo plus balances, progress, owned items and
// social markers. It changes only through the response pre-dispatch, the login identity updates and
// clearAll(); screens read it. Server data is merged: a missing number reads as 0, a missing string as
// "", and a missing or empty object leaves its map as it was.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "Classes/data/EncodeInt.h"
#include "Classes/data/UserInfo.h"
#include "Classes/server/ProfileRecords.h"
#include "engine/social/SocialTypes.h"

class MyUserInfo : public AppUserInfo {
  public:
    static MyUserInfo* Inst();
    /// Drops the profile; the next Inst() starts from the initial values (fruit level 1, all else 0/"").
    static void clearAll();
    /// The profile when one exists, without creating it.
    static MyUserInfo* existing();

    int getDiamond() const { return diamond; }
    int getGold() const { return gold; }
    int getSoul() const { return soul; }
    int getCookie() const { return cookie; }
    int getCookieLastUsedAt() const { return cookieLastUsedAt; }
    int getFruitLevel() const { return fruitLevel; }
    int getGameTutorialStep() const { return gameTutorialStep; }
    std::string getSelectedChar() const { return selectedChar; }
    std::string getAccToken() const { return accToken; }
    std::string getMissionClearDate() const { return missionClearDate; }
    std::string getTodayRewardDate() const { return todayRewardDate; }
    std::string getLatestGachaCreature() const { return latestGachaCreature; }
    bool isMigrated() const { return migrated == 1; }

    std::map<std::string, InviteInfo>& getInviteFriend() { return inviteFriend; }
    std::map<std::string, InvitePresent>& getInvitePresent() { return invitePresent; }
    std::map<std::string, SendCookieInfo>& getSendCookieInfo() { return sendCookieInfo; }
    std::map<std::string, GameItemInfo>& getGameItemInfo() { return gameItemInfo; }
    std::map<std::string, CharInfo>& getCharInfo() { return charInfo; }
    std::map<std::string, CreatureOrderInfo>& getCreatureOrderInfo() { return creatureOrder; }
    std::map<std::string, EncodeInt>& getInGameEventCurrentCount() { return inGameEventCount; }

    /// True when the player's id is set and equals `id`.
    bool isMe(const std::string& id) const { return !userId.empty() && userId == id; }

    /// The creatures in the equipment slots, in slot-key order, empty slots skipped.
    std::vector<CreatureInfo> getEquipedCreature() const;
    /// Every owned creature, best first (CreatureCompare).
    std::vector<CreatureInfo> getMyCreatureList() const;

    /// The identity of the logged-in Facebook user: "last first" as the name, the profile id, the access
    /// token and the user name.
    void updateFromFB(const eng::social::FacebookUser& user);
    /// The guest identity of FakeFacebookUser; no picture.
    void updateFromDummy();
    /// The whole "myInfo" profile object.
    void updateFromMyInfo(const Json::Value& v);
    /// "cookie" and "cookieLastUsedAt", each only when present.
    void updateCookieInfo(const Json::Value& v);
    /// Owned characters by key; then the character catalogue's owned flags are refreshed.
    void updateCharInfo(const Json::Value& o);
    void updateSendCookieInfo(const Json::Value& o);
    void updateGameItemInfo(const Json::Value& o);
    void updateInviteFriend(const Json::Value& o);
    void updateInGameEventInfo(const Json::Value& o);

    std::string accToken;
    std::string missionClearDate;
    std::string todayRewardDate;
    std::string latestGachaCreature;
    EncodeInt fruitLevel = 1;
    EncodeInt diamond;
    EncodeInt gold;
    EncodeInt soul;
    EncodeInt cookie;
    EncodeInt cookieLastUsedAt;
    EncodeInt gameTutorialStep;
    std::map<std::string, InviteInfo> inviteFriend;
    std::map<std::string, InvitePresent> invitePresent;
    std::map<std::string, SendCookieInfo> sendCookieInfo;
    std::map<std::string, GameItemInfo> gameItemInfo;
    std::map<std::string, CharInfo> charInfo;
    std::map<std::string, EncodeInt> inGameEventCount;
    EncodeInt migrated;
    std::string fbUserName;

  private:
    MyUserInfo() = default;
};

/// True when creature a goes before b in the owned list: higher catalogue grade, then higher damage.
struct CreatureCompare {
    bool operator()(const CreatureInfo& a, const CreatureInfo& b) const;
};
