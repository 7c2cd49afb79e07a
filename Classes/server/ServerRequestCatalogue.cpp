// The request functions: each builds its data object with exactly the members the server expects and
// sends it. Credentials: P = "privateKey" alone, PP = "privateKey" and "publicKey".
#include <string>

#include "Classes/data/StringTable.h"
#include "Classes/server/FakeFacebookUser.h"
#include "Classes/server/ServerRequest.h"
#include "Classes/server/ServerSettings.h"
#include "protocol/Base64.h"
#include "protocol/GF.h"

namespace K = GF::Key;

namespace {

// The enumerators convert implicitly to the bool parameter of keyedData, so calls read as kPrivate
// or kBoth instead of a bare false or true.
enum Keys { kPrivate = false, kBoth = true };

// Each id followed by one comma, the last one included.
std::string joinWithTrailingCommas(const std::vector<std::string>& ids) {
    // For the ids "a" and "b" the result is "a,b,", and an empty list gives an empty string.
    // Nothing is escaped, so an id that itself held a comma would read as two.
    std::string joined;
    for (const std::string& id : ids) joined += id + ",";
    return joined;
}

}  // namespace

// Returns a fresh object by value, so each request function can add its own members without
// touching the stored keys or another request's data. The private key goes in either way; the flag
// decides only about the public one.
Json::Value ServerRequest::keyedData(bool both) const {
    Json::Value data(Json::objectValue);
    data[K::privateKey] = privateKey_;
    if (both) data[K::publicKey] = publicKey_;
    return data;
}

bool ServerRequest::reqSettingData() {
    // The server answers the texts of English, Korean and this language: all of them would not fit a
    // response.
    Json::Value data(Json::objectValue);
    data[K::language] = StringTable::playerLanguage();
    return sendRequest(GF::PT::settingData, data);
}

bool ServerRequest::reqRegister(const std::string& userId, const std::string& accToken,
                                const std::string& fbUserName, const std::string& migrateFrom) {
    Json::Value data(Json::objectValue);
    data[K::userId] = userId;
    data[K::accToken] = accToken;
    data[K::fbUserName] = fbUserName;
    data[K::migrateFrom] = migrateFrom;
    // A guest proves its installation; a move to Facebook proves the guest by its current private key.
    if (accToken == ServerSettings::kGuestToken)
        data[K::guestSecret] = FakeFacebookUser::Inst()->getGuestSecret();
    if (!migrateFrom.empty()) data[K::migrateKey] = privateKey_;
    return sendRequest(GF::PT::registerUser, data);
}

bool ServerRequest::reqGameInfo() {
    Json::Value data;
    return sendRequest(GF::PT::gameInfo, data);
}

bool ServerRequest::reqMyInfo() {
    Json::Value data = keyedData(kBoth);
    return sendRequest(GF::PT::myInfo, data);
}

bool ServerRequest::reqFriendPublicInfo(const std::vector<std::string>& userIds) {
    // The keys let the server show a guest its own record.
    Json::Value data = privateKey_.empty() ? Json::Value(Json::objectValue) : keyedData(kBoth);
    data[K::val] = joinWithTrailingCommas(userIds);
    return sendRequest(GF::PT::friendPublicInfo, data);
}

bool ServerRequest::reqGameTutorialFinished(int step) {
    Json::Value data = keyedData(kPrivate);
    data[K::gameTutorialFinished] = step;
    return sendRequest(GF::PT::gameTutorialFinished, data);
}

bool ServerRequest::reqInGameEvent(const std::string& eventUid) {
    Json::Value data = keyedData(kBoth);
    data[K::uid] = eventUid;
    return sendRequest(GF::PT::updateInGameEvent, data);
}

bool ServerRequest::reqUpdateSoul(int soul) {
    Json::Value data = keyedData(kPrivate);
    data[K::soul] = soul;
    return sendRequest(GF::PT::updateSoul, data);
}

bool ServerRequest::reqUnregister() {
    Json::Value data = keyedData(kPrivate);
    return sendRequest(GF::PT::unregister, data);
}

bool ServerRequest::reqLevelUpReward() {
    Json::Value data = keyedData(kBoth);
    return sendRequest(GF::PT::levelUpReward, data);
}

// The day is passed on as given, so its format is up to the caller. This request carries the
// private key alone, while the similar reqMissionClearDate carries both.
bool ServerRequest::reqTodayRewardDate(const std::string& day) {
    Json::Value data = keyedData(kPrivate);
    data[K::todayRewardDate] = day;
    return sendRequest(GF::PT::todayRewardDate, data);
}

bool ServerRequest::reqMissionClearDate(const std::string& day) {
    Json::Value data = keyedData(kBoth);
    data[K::missionClearDate] = day;
    return sendRequest(GF::PT::missionClearDate, data);
}

bool ServerRequest::reqUpgradeFruit(int gold) {
    Json::Value data = keyedData(kPrivate);
    data[K::gold] = gold;
    return sendRequest(GF::PT::upgradeFruit, data);
}

// The three amounts are all plain ints and their order differs from reqGachaCreature, which takes
// diamond, soul, gold. Swapped arguments would still compile, so check each call against this
// signature.
bool ServerRequest::reqBuyChar(const std::string& uid, int gold, int diamond, int soul) {
    Json::Value data = keyedData(kPrivate);
    data[K::uid] = uid;
    data[K::soul] = soul;
    data[K::diamond] = diamond;
    data[K::gold] = gold;
    return sendRequest(GF::PT::buyChar, data);
}

bool ServerRequest::reqChangeChar(const std::string& uid) {
    Json::Value data = keyedData(kPrivate);
    // The character's uid goes under selectedChar here, not under uid as in reqBuyChar.
    data[K::selectedChar] = uid;
    return sendRequest(GF::PT::changeChar, data);
}

bool ServerRequest::reqEquipCreature(const std::vector<CreatureOrderInfo>& slots) {
    Json::Value data = keyedData(kPrivate);
    // Starting from objectValue makes an empty slot list go out as an empty object rather than
    // null.
    Json::Value order(Json::objectValue);
    // The slot is the member name and the creature id its value, so if two entries name the same
    // slot, the later one replaces the earlier.
    for (const CreatureOrderInfo& slot : slots) order[slot.slot] = slot.creatureId;
    data[K::order] = order;
    return sendRequest(GF::PT::equipCreature, data);
}

bool ServerRequest::reqGachaCreature(int diamond, int soul, int gold, const std::string& uid) {
    Json::Value data = keyedData(kBoth);
    data[K::soul] = soul;
    data[K::diamond] = diamond;
    data[K::gold] = gold;
    data[K::uid] = uid;
    return sendRequest(GF::PT::gachaCreature, data);
}

bool ServerRequest::reqMyGameMsg(const std::string& msg) {
    Json::Value data = keyedData(kPrivate);
    data[K::gameMsg] = msg;
    return sendRequest(GF::PT::myGameMsg, data);
}

bool ServerRequest::reqUpdateCookieCntByAuto() {
    Json::Value data = keyedData(kBoth);
    return sendRequest(GF::PT::updateCookieCntByAuto, data);
}

bool ServerRequest::reqUpdateCookieCnt(int cookie, int gold) {
    Json::Value data = keyedData(kBoth);
    data[K::cookie] = cookie;
    data[K::gold] = gold;
    return sendRequest(GF::PT::updateCookieCnt, data);
}

bool ServerRequest::reqRecvAllGameMsgs(int count) {
    Json::Value data = keyedData(kBoth);
    // The count travels under the cookie member, in this overload and in the one that also takes
    // sender ids. Both post the same request type and differ only in whether userIds is present.
    data[K::cookie] = count;
    return sendRequest(GF::PT::recvAllGameMsgs, data);
}

bool ServerRequest::reqRecvGameMsg() {
    Json::Value data = keyedData(kBoth);
    return sendRequest(GF::PT::recvGameMsg, data);
}

bool ServerRequest::reqRecvAllGameMsgs(int count, const std::vector<std::string>& senderIds) {
    Json::Value data = keyedData(kBoth);
    data[K::cookie] = count;
    // An explicit arrayValue keeps userIds an empty array when there are no senders; a default
    // value would be null. Append keeps the callers' order and any duplicates.
    Json::Value ids(Json::arrayValue);
    for (const std::string& id : senderIds) ids.append(id);
    data[K::userIds] = ids;
    return sendRequest(GF::PT::recvAllGameMsgs, data);
}

bool ServerRequest::reqRecvGameMsg(const std::string& senderId) {
    Json::Value data = keyedData(kBoth);
    // The presence of userId is the only difference from the overload without arguments, which
    // posts the same request type.
    data[K::userId] = senderId;
    return sendRequest(GF::PT::recvGameMsg, data);
}

bool ServerRequest::reqSendCookie(const std::string& userId) {
    Json::Value data = keyedData(kPrivate);
    data[K::userId] = userId;
    return sendRequest(GF::PT::sendCookie, data);
}

bool ServerRequest::reqBestReplay(const std::string& userId) {
    Json::Value data = keyedData(kPrivate);
    data[K::userId] = userId;
    return sendRequest(GF::PT::bestReplay, data);
}

bool ServerRequest::reqInviteFriend(const std::string& userId) {
    Json::Value data = keyedData(kPrivate);
    data[K::userId] = userId;
    return sendRequest(GF::PT::inviteFriend, data);
}

bool ServerRequest::reqResultGame(int score, int gold, int exp, int floor, int soul,
                                  const std::string& replay, const std::string& gameNonce) {
    Json::Value data = keyedData(kBoth);
    data[K::score] = score;
    data[K::gold] = gold;
    data[K::exp] = exp;
    data[K::floor] = floor;
    data[K::soul] = soul;
    if (!replay.empty()) data[K::replay] = protocol::base64Encode(replay);
    if (!gameNonce.empty()) data[K::gameNonce] = gameNonce;
    return sendRequest(GF::PT::resultGame, data);
}

bool ServerRequest::reqUpdateGoldByShop(int diamond, int gold) {
    Json::Value data = keyedData(kPrivate);
    data[K::diamond] = diamond;
    data[K::gold] = gold;
    return sendRequest(GF::PT::updateGoldByShop, data);
}

bool ServerRequest::reqUpdateDiamondByShop(const std::string& uid, int diamond, const Json::Value& receipt) {
    Json::Value data = keyedData(kPrivate);
    data[K::uid] = uid;
    data[K::diamond] = diamond;
    if (receipt.isObject()) data[K::receipt] = receipt;
    return sendRequest(GF::PT::updateDiamondByShop, data);
}

bool ServerRequest::reqReadyGame(const std::vector<std::string>& freeItems, int gold, int soul) {
    Json::Value data = keyedData(kBoth);
    // The items use the same comma-terminated form as reqFriendPublicInfo. With no items the
    // member is still sent, holding an empty string.
    data[K::gameItems] = joinWithTrailingCommas(freeItems);
    data[K::gold] = gold;
    data[K::soul] = soul;
    return sendRequest(GF::PT::readyGame, data);
}
