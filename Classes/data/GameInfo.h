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
    /// Re-estimates the server clock from the last sync and the device clock `now` (seconds since 1970):
    /// server time at the sync plus the device time passed since. Idempotent within a frame, so every
    /// screen on the stage may call it.
    void refreshServerClock(double now) {
        serverClock = static_cast<double>(static_cast<int>(serverTime)) + (now - static_cast<double>(localTimeAtSync));
    }
    /// True once a "gameInfo" response was taken.
    bool hasSync() const { return synced_; }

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

  private:
    bool synced_ = false;
};
