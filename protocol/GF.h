// The vocabulary of the game-server protocol: member keys, request names and result codes. Every
// constant's text equals its own name (GF::PT::myInfo is "myInfo"), shared by the client and the server.
#pragma once

#include <array>

namespace GF {

/// Member keys of envelopes, frames and request and response data.
namespace Key {
// envelope and response frame
inline constexpr const char* pt = "pt";
inline constexpr const char* data = "data";
inline constexpr const char* ptVer = "ptVer";
inline constexpr const char* appVer = "appVer";
inline constexpr const char* uuid = "uuid";
inline constexpr const char* succ = "succ";
inline constexpr const char* errCode = "errCode";
// account and credentials
inline constexpr const char* userId = "userId";
inline constexpr const char* accToken = "accToken";
inline constexpr const char* fbUserName = "fbUserName";
inline constexpr const char* migrateFrom = "migrateFrom";
inline constexpr const char* migrated = "migrated";
inline constexpr const char* privateKey = "privateKey";
inline constexpr const char* publicKey = "publicKey";
inline constexpr const char* val = "val";
// balances and progress
inline constexpr const char* gold = "gold";
inline constexpr const char* diamond = "diamond";
inline constexpr const char* soul = "soul";
inline constexpr const char* cookie = "cookie";
inline constexpr const char* cookieLastUsedAt = "cookieLastUsedAt";
inline constexpr const char* exp = "exp";
inline constexpr const char* lev = "lev";
inline constexpr const char* score = "score";
inline constexpr const char* floor = "floor";
inline constexpr const char* topScore = "topScore";
inline constexpr const char* topFloor = "topFloor";
inline constexpr const char* fruitLevel = "fruitLevel";
inline constexpr const char* gameTutorialFinished = "gameTutorialFinished";
// owned items and lists
inline constexpr const char* uid = "uid";
inline constexpr const char* charList = "charList";
inline constexpr const char* selectedChar = "selectedChar";
inline constexpr const char* creature = "creature";
inline constexpr const char* latestGachaCreature = "latestGachaCreature";
inline constexpr const char* order = "order";
inline constexpr const char* items = "items";
inline constexpr const char* gameItems = "gameItems";
inline constexpr const char* cnt = "cnt";
inline constexpr const char* inGameEvent = "inGameEvent";
// social
inline constexpr const char* gameMsg = "gameMsg";
inline constexpr const char* leaderBoard = "leaderBoard";
inline constexpr const char* sendCookie = "sendCookie";
inline constexpr const char* inviteFriend = "inviteFriend";
inline constexpr const char* present = "present";
inline constexpr const char* recv = "recv";
inline constexpr const char* timestamp = "timestamp";
inline constexpr const char* todayRewardDate = "todayRewardDate";
inline constexpr const char* missionClearDate = "missionClearDate";
// game parameters
inline constexpr const char* serverTime = "serverTime";
inline constexpr const char* maxCookie = "maxCookie";
inline constexpr const char* maxGold = "maxGold";
inline constexpr const char* maxDiamond = "maxDiamond";
inline constexpr const char* maxSoul = "maxSoul";
inline constexpr const char* rechargableCookie = "rechargableCookie";
inline constexpr const char* cookieSendInterval = "cookieSendInterval";
inline constexpr const char* cookieRegenInterval = "cookieRegenInterval";
inline constexpr const char* messageExpireDay = "messageExpireDay";
inline constexpr const char* messageLimit = "messageLimit";
inline constexpr const char* nextScoreResetTimestamp = "nextScoreResetTimestamp";
inline constexpr const char* invitationExpireDay = "invitationExpireDay";
inline constexpr const char* invitePresentGold = "invitePresentGold";
// data of Facebook game requests
inline constexpr const char* giftType = "giftType";
inline constexpr const char* sentAt = "sentAt";
// gifts named by their senders, and the ones the server credited
inline constexpr const char* userIds = "userIds";
inline constexpr const char* recvUserIds = "recvUserIds";
// proofs of who is asking: a guest installation's own secret, the guest's private key that a move to
// Facebook carries, and the store's signed receipt of a purchase
inline constexpr const char* guestSecret = "guestSecret";
inline constexpr const char* migrateKey = "migrateKey";
inline constexpr const char* receipt = "receipt";
// reserved: no exchange carries them
inline constexpr const char* checksum = "checksum";
inline constexpr const char* date = "date";
inline constexpr const char* presentRecv = "presentRecv";
inline constexpr const char* slot = "slot";
inline constexpr const char* reason = "reason";
inline constexpr const char* lastScoreResetTimestamp = "lastScoreResetTimestamp";
// the replay of a game, riding with "resultGame" (base64 of the compressed replay)
inline constexpr const char* replay = "replay";
// the language whose texts "settingData" answers beside English
inline constexpr const char* language = "language";
// the game the server opened: "readyGame" (and the last tutorial step) answers the seed it deals and a
// nonce; "resultGame" names that nonce beside the replay that carries both
inline constexpr const char* seed = "seed";
inline constexpr const char* gameNonce = "gameNonce";
// "readyGame", optional: the friend whose best game of the week this one climbs against (its seed is dealt)
inline constexpr const char* ghostOf = "ghostOf";
}  // namespace Key

/// Request names: the "pt" of an envelope and of its response.
namespace PT {
inline constexpr const char* settingData = "settingData";
inline constexpr const char* registerUser = "registerUser";
inline constexpr const char* gameInfo = "gameInfo";
inline constexpr const char* myInfo = "myInfo";
inline constexpr const char* friendPublicInfo = "friendPublicInfo";
inline constexpr const char* updateCookieCntByAuto = "updateCookieCntByAuto";
inline constexpr const char* gameTutorialFinished = "gameTutorialFinished";
inline constexpr const char* updateInGameEvent = "updateInGameEvent";
inline constexpr const char* updateSoul = "updateSoul";
inline constexpr const char* unregister = "unregister";
inline constexpr const char* levelUpReward = "levelUpReward";
inline constexpr const char* todayRewardDate = "todayRewardDate";
inline constexpr const char* missionClearDate = "missionClearDate";
inline constexpr const char* upgradeFruit = "upgradeFruit";
inline constexpr const char* buyChar = "buyChar";
inline constexpr const char* changeChar = "changeChar";
inline constexpr const char* equipCreature = "equipCreature";
inline constexpr const char* gachaCreature = "gachaCreature";
inline constexpr const char* myGameMsg = "myGameMsg";
inline constexpr const char* updateCookieCnt = "updateCookieCnt";
inline constexpr const char* recvAllGameMsgs = "recvAllGameMsgs";
inline constexpr const char* recvGameMsg = "recvGameMsg";
inline constexpr const char* sendCookie = "sendCookie";
inline constexpr const char* inviteFriend = "inviteFriend";
inline constexpr const char* resultGame = "resultGame";
inline constexpr const char* readyGame = "readyGame";
inline constexpr const char* updateGoldByShop = "updateGoldByShop";
inline constexpr const char* updateDiamondByShop = "updateDiamondByShop";
// Beyond the catalogue: a friend's verified best replay of the week.
inline constexpr const char* bestReplay = "bestReplay";

/// Every request name, in catalogue order.
inline constexpr std::array<const char*, 28> kAll = {settingData,
                                                     registerUser,
                                                     gameInfo,
                                                     myInfo,
                                                     friendPublicInfo,
                                                     updateCookieCntByAuto,
                                                     gameTutorialFinished,
                                                     updateInGameEvent,
                                                     updateSoul,
                                                     unregister,
                                                     levelUpReward,
                                                     todayRewardDate,
                                                     missionClearDate,
                                                     upgradeFruit,
                                                     buyChar,
                                                     changeChar,
                                                     equipCreature,
                                                     gachaCreature,
                                                     myGameMsg,
                                                     updateCookieCnt,
                                                     recvAllGameMsgs,
                                                     recvGameMsg,
                                                     sendCookie,
                                                     inviteFriend,
                                                     resultGame,
                                                     readyGame,
                                                     updateGoldByShop,
                                                     updateDiamondByShop};
}  // namespace PT

/// The "errCode" of a response frame.
namespace ErrCode {
// Zero is the failure here, the reverse of the usual exit-code habit, so do not test errCode for
// zero to detect success.
inline constexpr int fail = 0;
// The integer 1; the separate bool member "succ" travels beside it in the frame.
inline constexpr int succ = 1;
}  // namespace ErrCode

/// The protocol version every envelope carries in "ptVer".
inline constexpr int kProtocolVersion = 1;

}  // namespace GF
