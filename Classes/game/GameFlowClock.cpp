/*
 * Adds up one game's elapsed time and reports in each Step what changed. Time-over stays set until
 * addMagicTime or start clears it, and lastShotReady repeats on every step until the caller passes
 * lastShotMode as true.
 */
#include "Classes/game/GameFlowClock.h"

#include <cmath>

void GameFlowClock::start(float playTime, bool noLimit) {
    *this = GameFlowClock();
    playTime_ = playTime;
    noLimit_ = noLimit;
}

GameFlowClock::Step GameFlowClock::step(float dt, bool lastShotMode) {
    Step out;
    if (!noLimit_) elapsed_ += dt;
    if (elapsed_ > playTime_ - kCountdownSeconds) {
        pulse_ = (pulse_ + 1) % kPulseFrames;
        out.hurryOpacity = hurryOpacityAt(pulse_);
        if (!countdownStarted_) {
            countdownStarted_ = true;
            out.countdownStarted = true;
        }
    }
    if (elapsed_ > playTime_ && !timeOver_) {
        elapsed_ = playTime_;
        timeOver_ = true;
        out.timeOverNow = true;
    }
    if (timeOver_) {
        sinceTimeOver_ += dt;
        if (sinceTimeOver_ > kLastShotDelay && !lastShotMode) out.lastShotReady = true;
    }
    return out;
}

void GameFlowClock::addMagicTime() {
    // Taken from the old play time before that grows: a 60 s game goes on at 60 of 70, and the
    // time elapsed_ gathered after time-over is dropped.
    elapsed_ = playTime_;
    playTime_ += kMagicTimeSeconds;
    timeOver_ = false;
    countdownStarted_ = false;
    sinceTimeOver_ = 0;
    pulse_ = 0;
}

float GameFlowClock::ratioLeft() const {
    if (timeOver_ || playTime_ <= 0) return 0;
    return (playTime_ - elapsed_) / playTime_;
}

int GameFlowClock::secondsLeft() const {
    if (timeOver_) return 0;
    return static_cast<int>(std::ceil(playTime_ - elapsed_));
}
