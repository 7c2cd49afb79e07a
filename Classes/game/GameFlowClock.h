// The play clock of one game: elapsed time against the play time, the five-second countdown with its
// hurry-up pulse, time-over, the 2.0 s until the last shot is granted, and the magic-time restart with ten
// more seconds. It only keeps time; the play field turns its reports into sounds, nodes and popups.
#pragma once

class GameFlowClock {
  public:
    /// Seconds before the end at which the countdown and the hurry-up pulse start.
    static constexpr float kCountdownSeconds = 5.0f;
    /// Seconds from time-over until the last shot is granted.
    static constexpr float kLastShotDelay = 2.0f;
    /// Seconds magic time adds.
    static constexpr float kMagicTimeSeconds = 10.0f;
    static constexpr int kPulseFrames = 60;

    /// What one step of the clock turned.
    struct Step {
        bool countdownStarted = false;  ///< the countdown shows for the first time
        bool timeOverNow = false;       ///< the clock ran out in this step
        bool lastShotReady = false;     ///< the last shot is to be granted now
        int hurryOpacity = -1;          ///< the hurry-up layer's opacity, -1 when the pulse does not run
    };

    /// A new game of `playTime` seconds; `noLimit` (the tutorial) keeps the clock still.
    void start(float playTime, bool noLimit);
    /// One frame. `lastShotMode` is true once the last shot has been granted.
    Step step(float dt, bool lastShotMode);
    /// Magic time: the clock continues from the old end with ten more seconds.
    void addMagicTime();

    /// The hurry-up layer's opacity at pulse phase `pulse` (0..59): 5..150, then back down to 0.
    static int hurryOpacityAt(int pulse) { return pulse < 30 ? (pulse + 1) * 5 : 295 - 5 * pulse; }

    float playTime() const { return playTime_; }
    float elapsed() const { return elapsed_; }
    bool isTimeOver() const { return timeOver_; }
    bool countdownStarted() const { return countdownStarted_; }
    float sinceTimeOver() const { return sinceTimeOver_; }
    int hurryPulse() const { return pulse_; }
    /// The share of the play time left (1 at the start, 0 at time-over).
    float ratioLeft() const;
    /// Whole seconds left, rounded up; 0 after time-over.
    int secondsLeft() const;

  private:
    float playTime_ = 0;
    float elapsed_ = 0;
    float sinceTimeOver_ = 0;
    int pulse_ = 0;
    bool noLimit_ = false;
    bool countdownStarted_ = false;
    bool timeOver_ = false;
};
