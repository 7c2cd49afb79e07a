// The bubbles of one game on the bubble layer: the pool of hidden bubble nodes by type, the field of
// bubbles at rest with their six-way links, the list of bubbles being shifted and the field anchor `top`
// (half a bubble above the centres of the highest row). gamelayer owns one and drives it every frame.
//
// Rows hang from `top`: row r has its centres at y = top - half - r * lineHeight; even rows (counted from
// the highest row of each batch of six) start at x = half, odd rows at x = size.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "Classes/game/BubbleFieldGeometry.h"
#include "Classes/game/GameBubbleManager.h"
#include "engine/base/Ref.h"

class GameBubbleField {
  public:
    /// Walks bubbles in the order they were made (a stable stand-in for the order of their addresses).
    struct BySerial {
        bool operator()(const GameBubbleManager* a, const GameBubbleManager* b) const {
            return a->getSerial() < b->getSerial();
        }
    };
    /// Bubbles at rest, walked in the order the nodes were made.
    using FieldSet = std::set<GameBubbleManager*, BySerial>;

    /// Bubble types are 1, 2 and 3.
    static constexpr int kTypeCount = 3;
    /// Nodes of each type made when a game starts.
    static constexpr int kPoolSizePerType = 50;
    /// Rows added by each fill.
    static constexpr int kDefaultRows = 6;
    /// A neighbour closer than a bubble plus this is linked; rows within this count as one height.
    static constexpr float kLinkTolerance = 3;

    /// `bubbleLayer` (not owning) holds every bubble node.
    GameBubbleField(eng::Node* bubbleLayer, const BubbleFieldGeometry& geometry);
    ~GameBubbleField();
    GameBubbleField(const GameBubbleField&) = delete;
    GameBubbleField& operator=(const GameBubbleField&) = delete;

    /// A new game: the old pool and field bubbles leave the layer; the pool gets 50 nodes of each type,
    /// the field and the moving list are empty and `top` starts over.
    void resetForGame();

    // Fill options (set by the game before the first fill) ----------------------------------------------
    /// The tutorial field is all type 1.
    void setTutorial(bool on) { tutorial_ = on; }
    /// The one-colour item makes the next fill one colour; the flag clears itself after it.
    void setOneColourItem(bool on) { oneColourItem_ = on; }
    bool isOneColourItem() const { return oneColourItem_; }
    /// Low-spec mode shows filled bubbles still instead of playing their idle timeline.
    void setLowSpecMode(bool on) { lowSpecMode_ = on; }

    // Pool --------------------------------------------------------------------------------------------
    /// Reads a bubble of `type` from its layout, hidden, onto the layer and into the pool; null when the
    /// layout cannot be read.
    GameBubbleManager* addNewBubble(int type);
    /// The first pooled bubble of `type` (a new one when the pool is empty), out of the pool.
    GameBubbleManager* takeBubble(int type);
    /// Back into the pool of its type, hidden, actions stopped.
    void returnBubble(GameBubbleManager* bubble);
    size_t pooledCount(int type) const;

    // Field -------------------------------------------------------------------------------------------
    /// Six rows hanging from `top`, each bubble linked into the field.
    void addDefaultBubbles();
    /// Links `bubble` (at rest at its position) with every field bubble around it and inserts it. With
    /// `push`, the neighbours around the landing point start their push-back.
    void crashProcess(GameBubbleManager* bubble, bool push);
    /// Takes `bubble` out of the field and clears its links (popping and dropping do this first).
    void removeFromField(GameBubbleManager* bubble);
    /// After a landing: shifts the field up when it reaches below the up-line, else down as far as `top`
    /// allows, adding six rows above when it would still hang above the refill line.
    void afterCrashProcess();

    // Per frame ---------------------------------------------------------------------------------------
    /// One frame of the push-back animation of every field bubble whose push runs.
    void runPushBack();
    /// One frame of the field shift; the moving list empties when its last bubble arrives.
    void moveField(float dt);

    const FieldSet& field() const { return field_; }
    const std::vector<GameBubbleManager*>& movingList() const { return moving_; }
    bool isMoving() const { return !moving_.empty(); }
    float top() const { return top_; }
    void setTop(float top) { top_ = top; }
    /// The centre of column `column` in row `row` below `top`.
    float rowY(int row) const;
    float columnX(int row, int column) const;
    /// The lowest centre of the field; `top` + 100 when the field is empty.
    float lowestY() const;
    const BubbleFieldGeometry& geometry() const { return geometry_; }
    eng::Node* bubbleLayer() const { return layer_; }

  private:
    int chooseType(int row, int column, int wholeFieldType, int firstRowCounts[kTypeCount],
                   const std::vector<int>& rowAbove) const;
    void shiftAll(float dy, bool up);

    eng::Node* layer_;  // not owning
    BubbleFieldGeometry geometry_;
    std::map<int, std::vector<eng::RefPtr<GameBubbleManager>>> pool_;
    FieldSet field_;
    std::vector<GameBubbleManager*> moving_;
    float top_ = 0;
    bool tutorial_ = false;
    bool oneColourItem_ = false;
    bool lowSpecMode_ = false;
};
