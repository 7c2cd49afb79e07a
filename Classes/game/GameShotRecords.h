// The scoring shots still being shown: each record's group pops in waves from its lowest row, one wave
// every 0.05 s, and its fallen bubbles drop off the bottom of the field. Every bubble ends back in the
// pool; the third and later popped bubbles of a group and every fallen bubble send a fruit to the monster,
// which the handler receives.
#pragma once

#include <vector>

#include "Classes/game/GameAfterCrashInfo.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class GameBubbleField;
class GameEffectPool;

/// What popped and fallen bubbles hand on to the monster of the floor.
class GameShotHandler {
  public:
    virtual ~GameShotHandler() = default;
    /// A fruit starts at `from` (a popped or fallen bubble) and flies to the monster.
    virtual void onFruitFrom(const eng::Vec2& from) = 0;
    /// A bubble popped above the visible field: the monster is hit at once and one gold is won.
    virtual void onPoppedAboveField() = 0;
    /// A bubble of `colour` popped at `at` (bubble-layer points); for what the field shows of it.
    virtual void onBubblePopped(const eng::Vec2& at, int colour) {
        (void)at;
        (void)colour;
    }
};

class GameShotRecords {
  public:
    /// Time between two pop waves of a group.
    static constexpr float kPopWaveInterval = 0.05f;
    /// Falling bubbles drop this much faster than the field shifts.
    static constexpr float kFallSpeedFactor = 1.5f;
    /// A popped bubble sends a fruit once this many of its group have popped before it.
    static constexpr int kFreeBubblesPerGroup = 2;
    /// Records made when a game starts; more are made when shots follow each other quickly.
    static constexpr int kSpareRecords = 8;

    /// `field` takes the bubbles back, `blowPool` shows each pop and the end of each fall; neither owned.
    GameShotRecords(GameBubbleField& field, GameEffectPool& blowPool, GameShotHandler& handler);

    /// A new game: no records.
    void resetForGame();
    /// A fresh record, not yet in the list (held until it is appended or discarded).
    GameAfterCrashInfo* newRecord();
    /// Gives a record made by newRecord back without listing it (the shot popped nothing).
    void discard(GameAfterCrashInfo* record);
    void append(GameAfterCrashInfo* record);

    /// Pops the bubbles of `pop` in its lowest row (within half a bubble of the lowest centre), in list
    /// order; the others stay in `pop`. `alreadyPopped` counts the group's earlier waves. Answers how many
    /// popped.
    int popBubbleGroupPopProcess(std::vector<GameBubbleManager*>& pop, int alreadyPopped);

    /// The next pop wave of every record whose timer ran out.
    void updatePopWaves(float dt);
    /// One frame of every falling bubble.
    void updateFalling(float dt);
    /// Drops the records whose group has popped and whose bubbles have all fallen.
    void removeFinished();

    void setFeverMode(bool on) { feverMode_ = on; }
    const std::vector<eng::RefPtr<GameAfterCrashInfo>>& records() const { return records_; }
    bool empty() const { return records_.empty(); }

  private:
    GameBubbleField& field_;
    GameEffectPool& blowPool_;
    GameShotHandler& handler_;
    std::vector<eng::RefPtr<GameAfterCrashInfo>> records_;
    std::vector<eng::RefPtr<GameAfterCrashInfo>> spare_;
    eng::RefPtr<GameAfterCrashInfo> pending_;  // made by newRecord, not yet appended or discarded
    bool feverMode_ = false;
};
