// The record of one shot that popped a group: its score, its combo and wall bounces, and the bubbles of
// the group still to pop and the ones still falling. It lives in the game layer's list until both lists
// are empty; records are reused by the list, so their vectors keep their room.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

class GameBubbleManager;

class GameAfterCrashInfo : public eng::Ref {
  public:
    static GameAfterCrashInfo* create() { return eng::autoreleased(new GameAfterCrashInfo()); }

    /// The shot's score from its combo, the group and fall sizes at landing and its bounces: the combo
    /// plus one more point for each bubble popped after the first two, each fallen bubble and each
    /// bounce, every step worth one more than the step before.
    int getScore();
    /// A fresh record (the lists keep their room).
    void reset();
    bool isFinished() const { return popList.empty() && dropList.empty(); }

    int score = 0;
    int step = 0;
    float popTimer = 0;  // seconds since the last pop wave
    int combo = 0;
    int bounces = 0;
    int popped = 0;                            // bubbles of the group popped so far
    std::vector<GameBubbleManager*> popList;   // still to pop (out of the field, no links)
    std::vector<GameBubbleManager*> dropList;  // still falling
};
