/*
 * Copies the server's game parameters out of a JSON response and restarts the estimate of the
 * server clock from it.
 */
#include "Classes/data/GameInfo.h"

#include "Classes/data/JsonAccess.h"
#include "bridge/KwGameUtils.h"

void GameInfo::updateGameInfoFromServer(const Json::Value& data) {
    using json_access::getInt;
    serverTime = getInt(data, "serverTime");
    serverClock = static_cast<double>(static_cast<int>(serverTime));
    // Taken in the same call as serverTime, because refreshServerClock() adds the device time
    // passed since this moment: server 1000, device 990 here, device 995 later gives 1005.
    localTimeAtSync = static_cast<int64_t>(KwGameUtils::sharedInstance()->timeFrom1970());
    synced_ = true;
    maxCookie = getInt(data, "maxCookie");
    maxGold = getInt(data, "maxGold");
    maxDiamond = getInt(data, "maxDiamond");
    maxSoul = getInt(data, "maxSoul");
    rechargableCookie = getInt(data, "rechargableCookie");
    cookieSendInterval = getInt(data, "cookieSendInterval");
    cookieRegenInterval = getInt(data, "cookieRegenInterval");
    messageExpireDay = getInt(data, "messageExpireDay");
    messageLimit = getInt(data, "messageLimit");
    nextScoreResetTimestamp = getInt(data, "nextScoreResetTimestamp");
    invitationExpireDay = getInt(data, "invitationExpireDay");
    invitePresentGold = getInt(data, "invitePresentGold");
}
