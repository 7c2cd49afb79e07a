// The two bubbles waiting at the shooter: the current one (at the shooting point, or walking to it) and
// the next one beside it, with the small appear animation of each. A new bubble's colour follows the
// colours left on the field. The appear animations come from a small pool read when a game starts, so a
// shot reads no layout.
#pragma once

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class GameBubbleField;
class GameBubbleManager;
class GameBubbleEffectManager;
namespace eng {
class Node;
}

class GameBubbleQueue {
  public:
    /// Time a promoted bubble takes to walk to the shooting point.
    static constexpr float kWalkTime = 0.5133333f;
    /// Waiting bubbles show a little larger than field bubbles.
    static constexpr float kWaitingScale = 1.25f;
    /// Appear animations made per type when a game starts (at most two show at once).
    static constexpr int kAppearPoolPerType = 2;

    /// Where the queue shows its bubbles, in the bubble layer; the nodes are not owned (and may be null).
    struct Places {
        eng::Vec2 hittingPoint;
        eng::Vec2 readyBubble1;
        eng::Vec2 readyBubble2;
        eng::Node* shadow = nullptr;       // under a bubble that is ready
        eng::Node* appearDepth = nullptr;  // parent of the appear animations
    };

    explicit GameBubbleQueue(GameBubbleField& field);
    ~GameBubbleQueue();

    /// A new game: no bubbles, the instant-ready flag on, the appear pool refilled.
    void resetForGame(const Places& places);
    void setLowSpecMode(bool on) { lowSpecMode_ = on; }
    /// The next promotion is ready at once (start of a game, after magic time).
    void setInstantReady(bool on) { instantReady_ = on; }
    bool isInstantReady() const { return instantReady_; }

    /// A colour in proportion to its share of the field (type 1 when the field is empty).
    int getReadyBubbleType() const;
    /// Fills the current place (promoting the next bubble) and, unless `timeOver`, the next place.
    void addReadyBubble(bool timeOver);
    /// One frame of the walk of a current bubble that is not ready yet.
    void updateWalk(float dt);
    /// Hands the current bubble to the shot; the current place is empty afterwards.
    GameBubbleManager* takeCurrent();
    /// Moves the current bubble straight to the shooting point and drops its appear animation.
    void placeCurrentAtHittingPoint();

    GameBubbleManager* current() const { return current_; }
    GameBubbleManager* next() const { return next_; }
    GameBubbleEffectManager* currentAppear() const { return currentAppear_; }
    /// Gives every pooled appear animation the marked or plain preview its type has now.
    void applyColorBlindMarks();
    GameBubbleEffectManager* nextAppear() const { return nextAppear_; }
    float walkTimer() const { return walkTimer_; }

  private:
    GameBubbleManager* takeWaitingBubble(const eng::Vec2& at, bool ready);
    GameBubbleEffectManager* showAppear(int type);
    void dropAppear(GameBubbleEffectManager*& appear);
    GameBubbleEffectManager* readAppear(int type);

    GameBubbleField& field_;
    Places places_;
    GameBubbleManager* current_ = nullptr;  // held by the bubble layer
    GameBubbleManager* next_ = nullptr;
    GameBubbleEffectManager* currentAppear_ = nullptr;  // held by appearPool_
    GameBubbleEffectManager* nextAppear_ = nullptr;
    std::map<int, std::vector<eng::RefPtr<GameBubbleEffectManager>>> appearPool_;
    float walkTimer_ = 0;
    bool instantReady_ = true;
    bool lowSpecMode_ = false;
};
