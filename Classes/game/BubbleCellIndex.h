// The field's bubbles at rest sorted into square cells by their centres, so that a flying bubble is
// tested only against the bubbles of the cells around it instead of the whole field. Built once per
// aim (the bubbles do not move while a path is computed); the buffers are kept between builds.
#pragma once

#include <vector>

#include "Classes/game/GameBubbleField.h"
#include "engine/base/Geometry.h"

class BubbleCellIndex {
  public:
    /// Sorts `field` into cells of `cellSize` points (at least the reach of the later queries).
    void build(const GameBubbleField::FieldSet& field, float cellSize);
    /// The bubbles of the 3 x 3 cells around `pos`, in the field's order: every bubble closer to `pos`
    /// than the cell size is among them.
    const std::vector<GameBubbleManager*>& around(const eng::Vec2& pos);

  private:
    int cellOf(float offset) const;

    float cell_ = 1;
    float minX_ = 0, minY_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<int> firstOfCell_;  // bubbles_[firstOfCell_[c] .. firstOfCell_[c + 1]) lie in cell c
    std::vector<GameBubbleManager*> bubbles_;
    std::vector<GameBubbleManager*> around_;
};
