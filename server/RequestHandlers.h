// The rule of every request name. Each reads the request data through the safe accessors, checks it
// against the game rules and the account, changes the account and fills the response members the
// client reads. A rule that answers anything but Result::ok has its transaction rolled back.
#pragma once

#include "server/RequestContext.h"

namespace devserver {

// Game data and accounts (AccountRequests.cpp)
int settingData(RequestContext& c);
int gameInfo(RequestContext& c);
int registerUser(RequestContext& c);
int myInfo(RequestContext& c);
int friendPublicInfo(RequestContext& c);
int unregisterUser(RequestContext& c);
int gameTutorialFinished(RequestContext& c);
int myGameMsg(RequestContext& c);
int changeChar(RequestContext& c);
int equipCreature(RequestContext& c);

// Purchases (ShopRequests.cpp)
int upgradeFruit(RequestContext& c);
int buyChar(RequestContext& c);
int gachaCreature(RequestContext& c);
int updateCookieCnt(RequestContext& c);
int updateGoldByShop(RequestContext& c);
int updateDiamondByShop(RequestContext& c);
int updateInGameEvent(RequestContext& c);

// Games, cookies and daily rewards (PlayRequests.cpp)
int readyGame(RequestContext& c);
int resultGame(RequestContext& c);
int bestReplay(RequestContext& c);
int levelUpReward(RequestContext& c);
int updateCookieCntByAuto(RequestContext& c);
int todayRewardDate(RequestContext& c);
int missionClearDate(RequestContext& c);
int updateSoul(RequestContext& c);

// Friends (SocialRequests.cpp)
int sendCookie(RequestContext& c);
int inviteFriend(RequestContext& c);
int recvGameMsg(RequestContext& c);
int recvAllGameMsgs(RequestContext& c);

}  // namespace devserver
