// How long an automatic retry waits after failures in a row: the first waits `firstDelay` seconds, each
// further one twice as long up to `maxDelay`, and after `maxFailures` in a row there is no further try
// until a success resets the count. Times are seconds on any steady clock the caller reads, so the rule
// is checked without sleeping. Plain value type; not thread-safe.
#pragma once

class RetryBackoff {
  public:
    struct Policy {
        double firstDelay = 1.0;
        double maxDelay = 30.0;
        int maxFailures = 6;
    };

    RetryBackoff() = default;
    explicit RetryBackoff(Policy policy) : policy_(policy) {}

    /// A try failed at `now`: the next may start once the delay for this many failures has passed.
    void failed(double now);
    /// A try succeeded: the next may start at once.
    void succeeded();

    /// The wait after `failures` failures in a row (0 for none).
    double delayAfter(int failures) const;
    /// Whether a retry may start at `now`.
    bool mayTry(double now) const { return !exhausted() && now >= nextTry_; }
    /// Seconds until a retry may start (0 when it may start now).
    double waitLeft(double now) const { return now >= nextTry_ ? 0.0 : nextTry_ - now; }
    /// True after maxFailures failures in a row: the caller gives up.
    bool exhausted() const { return failures_ >= policy_.maxFailures; }
    int failuresInRow() const { return failures_; }

  private:
    Policy policy_;
    int failures_ = 0;
    double nextTry_ = 0;
};
