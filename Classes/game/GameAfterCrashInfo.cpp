#include "Classes/game/GameAfterCrashInfo.h"

namespace {
// The first two bubbles of a group make it pop; they add no step of their own.
constexpr int kGroupBase = 2;
}  // namespace

int GameAfterCrashInfo::getScore() {
    step = combo;
    score = combo;
    const int steps[] = {static_cast<int>(popList.size()) - kGroupBase, static_cast<int>(dropList.size()),
                         bounces};
    for (int n : steps)
        for (int i = 0; i < n; ++i) {
            step += 1;
            score += step;
        }
    return score;
}

void GameAfterCrashInfo::reset() {
    score = 0;
    step = 0;
    popTimer = 0;
    combo = 0;
    bounces = 0;
    popped = 0;
    popList.clear();
    dropList.clear();
}
