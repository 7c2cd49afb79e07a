// The server's game parameters from the "gameInfo" response, and the estimate of the server clock that
// the running screen advances every frame.
#pragma once

#include <cstdint>

#include <json/value.h>

#include "Classes/data/EncodeInt.h"

class GameInfo {
  public:
    /// Takes the parameters; the clock estimate restarts at "serverTime".
    void updateGameInfoFromServer(const Json::Value& data);
    /// Advances the estimated server clock by one frame's time.
    void advanceServerClock(float dt) { serverClock += dt; }

    EncodeInt serverTime;
    double serverClock = 0;
    int64_t localTimeAtSync = 0;
    EncodeInt maxCookie, maxGold, maxDiamond, maxSoul;
    EncodeInt rechargableCookie;
    EncodeInt cookieSendInterval;
    EncodeInt cookieRegenInterval;
    EncodeInt messageExpireDay;
    EncodeInt messageLimit;
    EncodeInt nextScoreResetTimestamp;
    EncodeInt invitationExpireDay;
    EncodeInt invitePresentGold;
};
