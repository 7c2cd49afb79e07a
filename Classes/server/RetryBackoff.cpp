#include "Classes/server/RetryBackoff.h"

#include <algorithm>

void RetryBackoff::failed(double now) {
    ++failures_;
    nextTry_ = now + delayAfter(failures_);
}

void RetryBackoff::succeeded() {
    failures_ = 0;
    nextTry_ = 0;
}

double RetryBackoff::delayAfter(int failures) const {
    if (failures <= 0) return 0;
    double delay = policy_.firstDelay;
    for (int i = 1; i < failures && delay < policy_.maxDelay; ++i) delay *= 2;
    return std::min(delay, policy_.maxDelay);
}
