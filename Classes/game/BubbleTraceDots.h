// The dotted aim line: a fixed set of small bubble nodes on the bubble layer, read once per game from the
// trace layout, placed on the points of a computed path (nearest the resting slot first) and coloured like
// the bubble about to be fired. Hidden whenever no aim is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class GameBubbleManager;
namespace eng {
class Node;
}

class BubbleTraceDots {
  public:
    static constexpr const char* kLayoutFile = "char/zombie_trace.ccbi";
    static constexpr int kDotCount = 30;
    static constexpr float kDotScale = 2.0f;

    /// Drops the old dots and reads kDotCount new ones, hidden, into `layer`. Answers how many were read.
    size_t fill(eng::Node* layer);
    /// Dot i shows at path[m - 2 - i] (m points; the resting slot itself gets none) with `colour`.
    void show(const std::vector<eng::Vec2>& path, int colour);
    void hideBubbleTrace();

    size_t size() const { return dots_.size(); }
    GameBubbleManager* at(size_t i) const { return dots_[i].get(); }
    size_t visibleCount() const;

  private:
    std::vector<eng::RefPtr<GameBubbleManager>> dots_;
};
