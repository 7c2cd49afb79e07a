// What a successful response does to the player state before any screen sees it, and the analytics
// events of purchases. A failed response changes nothing.
#include <string>

#include "Classes/data/InfoManager.h"
#include "Classes/data/JsonAccess.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/server/DealtGame.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameWebLog.h"
#include "protocol/GF.h"

namespace K = GF::Key;
using json_access::getInt;
using json_access::getObject;
using json_access::getString;
using json_access::has;

namespace {

// Shared by the character and creature purchases, so "first_use_gem" is logged once across both.
// These strings are storage keys: renaming one makes its first-time event fire again for existing
// players.
constexpr const char* kFirstGemLogFlag = "already_sent_first_gem_log";
constexpr const char* kFirstBuyGemFlag = "first_buy_gem";

// My own entry in the friend list, or null when the list does not hold it yet. The catalogue hands out
// const records; the entry is a map element of its own (never the shared empty record) when found.
AppUserInfo* myFriendEntry() {
    // Null is a normal result, before login or before the friend list is loaded; callers then
    // update the profile alone.
    const std::string& myId = MyUserInfo::Inst()->userId;
    if (myId.empty()) return nullptr;
    const AppUserInfo& entry = InfoManager::Inst()->getAppUserInfoById(myId);
    if (entry.userId.empty()) return nullptr;
    return const_cast<AppUserInfo*>(&entry);
}

// For answers that may leave a balance out. With 50 diamonds, an answer without the key keeps 50,
// while one carrying 0 sets 0; a plain getInt() assignment would give 0 in both cases.
void setIfPresent(EncodeInt& field, const Json::Value& data, const char* key) {
    if (has(data, key)) field = getInt(data, key);
}

// One event: "user_id" and "fb_user_name" first, then the given pairs in order.
void webLog(const char* event, std::initializer_list<std::pair<const char*, std::string>> pairs) {
    const MyUserInfo* me = MyUserInfo::Inst();
    KwGWLAddLog("user_id", me->userId.c_str());
    KwGWLAddLog("fb_user_name", me->fbUserName.c_str());
    for (const auto& pair : pairs) KwGWLAddLog(pair.first, pair.second.c_str());
    // The fields are queued one by one and this call names and sends the event, so it has to come
    // last.
    KwGWLSendLog(event);
}

// Sets the persistent flag and answers true the first time only.
bool takeFirstTimeFlag(const char* flag) {
    // Asking uses the flag up, so callers test their other conditions first and call this last.
    KwGameProperty* store = KwGameProperty::sharedInstance();
    if (store->getBool(flag, false)) return false;
    store->setBool(flag, true);
    return true;
}

// Linear search by uid that skips null entries. The result points at the catalogue's own item, so
// the caller must not free it; an unknown uid gives null.
const CreatureBuyItemInfo* creatureShopItem(const std::string& uid) {
    for (const CreatureBuyItemInfo* item : InfoManager::Inst()->getCreatureBuyItemInfo())
        if (item && item->uid == uid) return item;
    return nullptr;
}

}  // namespace

void ServerRequest::preDispatchResponse(const std::string& pt, bool succ, int errCode, const Json::Value& data,
                                        const Json::Value* requestData) {
    (void)errCode;
    if (!succ) return;
    MyUserInfo* me = MyUserInfo::Inst();
    const Json::Value& sent = requestData ? *requestData : lastRequestData_;

    if (pt == GF::PT::gameInfo) {
        InfoManager::Inst()->getGameInfo().updateGameInfoFromServer(data);
    } else if (pt == GF::PT::registerUser) {
        privateKey_ = getString(data, K::privateKey);
        publicKey_ = getString(data, K::publicKey);
        const Json::Value* migrated = json_access::member(data, K::migrated);
        if (migrated && migrated->isBool() && migrated->asBool()) GlobalVars::nowMigrationCompleted = true;
    } else if (pt == GF::PT::myInfo) {
        me->updateFromMyInfo(data);
    } else if (pt == GF::PT::updateSoul) {
        me->soul = getInt(data, K::soul);
    } else if (pt == GF::PT::missionClearDate) {
        me->missionClearDate = getString(data, K::missionClearDate);
    } else if (pt == GF::PT::todayRewardDate) {
        me->todayRewardDate = getString(data, K::todayRewardDate);
        me->diamond = getInt(data, K::diamond);
    } else if (pt == GF::PT::levelUpReward) {
        me->diamond = getInt(data, K::diamond);
        me->updateCookieInfo(data);
    } else if (pt == GF::PT::equipCreature) {
        me->updateCreatureOrderInfo(data);
    } else if (pt == GF::PT::changeChar) {
        me->selectedChar = getString(data, K::selectedChar);
        if (AppUserInfo* mine = myFriendEntry()) mine->selectedChar = me->selectedChar;
    } else if (pt == GF::PT::buyChar) {
        me->updateCharInfo(getObject(data, K::charList));
        setIfPresent(me->diamond, data, K::diamond);
        setIfPresent(me->soul, data, K::soul);
        setIfPresent(me->gold, data, K::gold);
        logPurchaseEvents(pt, data, sent);
    } else if (pt == GF::PT::upgradeFruit) {
        me->fruitLevel = getInt(data, K::fruitLevel);
        me->gold = getInt(data, K::gold);
        logPurchaseEvents(pt, data, sent);
    } else if (pt == GF::PT::myGameMsg) {
        me->gameMsg = getString(data, K::gameMsg);
        if (AppUserInfo* mine = myFriendEntry()) mine->gameMsg = me->gameMsg;
    } else if (pt == GF::PT::gameTutorialFinished) {
        me->gameTutorialStep = getInt(data, K::gameTutorialFinished);
        DealtGame::takeFromResponse(data);  // the tutorial's last step starts a game
    } else if (pt == GF::PT::updateCookieCnt || pt == GF::PT::updateCookieCntByAuto) {
        me->updateCookieInfo(data);
        me->gold = getInt(data, K::gold);
        if (pt == GF::PT::updateCookieCnt) logPurchaseEvents(pt, data, sent);
    } else if (pt == GF::PT::recvGameMsg || pt == GF::PT::recvAllGameMsgs) {
        me->updateCookieInfo(data);
    } else if (pt == GF::PT::gachaCreature) {
        setIfPresent(me->diamond, data, K::diamond);
        setIfPresent(me->soul, data, K::soul);
        setIfPresent(me->gold, data, K::gold);
        if (has(data, K::latestGachaCreature))
            me->latestGachaCreature = getString(data, K::latestGachaCreature);
        if (has(data, K::creature)) {
            const Json::Value& creature = getObject(data, K::creature);
            me->updateCreatureInfo(creature);
            if (AppUserInfo* mine = myFriendEntry()) mine->updateCreatureInfo(creature);
        }
        logPurchaseEvents(pt, data, sent);
    } else if (pt == GF::PT::readyGame) {
        DealtGame::takeFromResponse(data);
        me->gold = getInt(data, K::gold);
        me->updateCookieInfo(data);
        me->updateGameItemInfo(getObject(data, K::gameItems));
        logPurchaseEvents(pt, data, sent);
    } else if (pt == GF::PT::updateDiamondByShop) {
        me->diamond = getInt(data, K::diamond);
        logPurchaseEvents(pt, data, sent);
    } else if (pt == GF::PT::updateGoldByShop) {
        me->diamond = getInt(data, K::diamond);
        me->gold = getInt(data, K::gold);
        logPurchaseEvents(pt, data, sent);
    } else if (pt == GF::PT::resultGame) {
        me->updateFromServer(data);
        me->gold = getInt(data, K::gold);
        me->soul = getInt(data, K::soul);
        if (AppUserInfo* mine = myFriendEntry()) mine->updateFromServer(data);
    } else if (pt == GF::PT::friendPublicInfo) {
        InfoManager::Inst()->updateFriendListFromServer(data);
    } else if (pt == GF::PT::inviteFriend) {
        me->diamond = getInt(data, K::diamond);
        me->gold = getInt(data, K::gold);
        me->updateInviteFriend(getObject(data, K::inviteFriend));
    } else if (pt == GF::PT::sendCookie) {
        me->updateSendCookieInfo(getObject(data, K::sendCookie));
        logPurchaseEvents(pt, data, sent);
    } else if (pt == GF::PT::updateInGameEvent) {
        setIfPresent(me->diamond, data, K::diamond);
        setIfPresent(me->soul, data, K::soul);
        setIfPresent(me->gold, data, K::gold);
        if (has(data, K::inGameEvent)) me->updateInGameEventInfo(getObject(data, K::inGameEvent));
    }
}

// Builds the analytics event for a purchase that has already been applied. Amounts spent or bought
// come from the request, because the answer carries resulting balances; the fruit level and the
// drawn creature come from the updated profile, so this runs after the state changes.
void ServerRequest::logPurchaseEvents(const std::string& pt, const Json::Value& data,
                                      const Json::Value& request) {
    (void)data;
    // Amounts come from the request this answer belongs to, never from a later one sent meanwhile.
    const MyUserInfo* me = MyUserInfo::Inst();
    // A key the request lacks is logged as "0".
    auto amount = [&request](const char* key) { return std::to_string(getInt(request, key)); };

    if (pt == GF::PT::buyChar) {
        std::string currency, price;
        // The first positive amount in the order diamond, gold, soul names the currency: diamond
        // 0, gold 500 and soul 20 log "gold" and "500". If none is positive, both strings stay
        // empty and the event is still sent.
        if (getInt(request, K::diamond) > 0) {
            currency = "gem", price = amount(K::diamond);
        } else if (getInt(request, K::gold) > 0) {
            currency = "gold", price = amount(K::gold);
        } else if (getInt(request, K::soul) > 0) {
            currency = "soul", price = amount(K::soul);
        }
        webLog("buy_char",
               {{"currency", currency}, {"price", price}, {"char_uid", getString(request, K::uid)}});
        // The currency test comes first so that a gold or soul purchase does not use up the flag.
        if (currency == "gem" && takeFirstTimeFlag(kFirstGemLogFlag))
            webLog("first_use_gem", {{"reason", "buy_char"}, {"price", price}});
    } else if (pt == GF::PT::upgradeFruit) {
        webLog("upgrade_fruit",
               {{"upgrade_lev", std::to_string(me->getFruitLevel())}, {"used_gold", amount(K::gold)}});
    } else if (pt == GF::PT::updateCookieCnt) {
        webLog("buy_cookie", {{"charged_cookie", amount(K::cookie)}, {"used_gold", amount(K::gold)}});
    } else if (pt == GF::PT::gachaCreature) {
        const std::string uid = getString(request, K::uid);
        // Currency and price are the catalogue's, not the request's. An unknown uid drops this
        // event only; the first-gem check below still runs.
        if (const CreatureBuyItemInfo* item = creatureShopItem(uid)) {
            webLog("gacha_creature", {{"item_uid", uid},
                                      {"currency", item->price_type},
                                      {"price", std::to_string(item->price)},
                                      {"creature_id", me->getLatestGachaCreature()}});
        }
        if (getInt(request, K::diamond) > 0 && takeFirstTimeFlag(kFirstGemLogFlag))
            webLog("first_use_gem", {{"reason", "buy_creature"}, {"price", amount(K::diamond)}});
    } else if (pt == GF::PT::readyGame) {
        webLog("game_start", {{"used_gold", amount(K::gold)}, {"used_soul", amount(K::soul)}});
    } else if (pt == GF::PT::updateDiamondByShop) {
        // Without a positive amount nothing is logged and the first-purchase flag stays unused for
        // a later real charge.
        if (getInt(request, K::diamond) <= 0) return;
        // Taken before the event is built because its answer becomes "is_first_charge". This flag
        // marks buying gems, the other one spending them.
        const bool first = takeFirstTimeFlag(kFirstBuyGemFlag);
        webLog("buy_gem", {{"item_uid", getString(request, K::uid)},
                           {"charged_gem", amount(K::diamond)},
                           {"is_first_charge", first ? "yes" : "no"}});
    } else if (pt == GF::PT::updateGoldByShop) {
        webLog("buy_gold", {{"used_gem", amount(K::diamond)}, {"charged_gold", amount(K::gold)}});
    } else if (pt == GF::PT::sendCookie) {
        // No pairs of its own: the event carries just the two identity fields that webLog() adds.
        webLog("send_cookie", {});
    }
}
