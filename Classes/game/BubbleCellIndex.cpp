/*
 * Sorts bubbles by centre into a grid that starts at their lowest x and y, then collects those
 * near a point. build() has to come before around() and again once bubbles move or go away, since
 * pointers and cells are kept as they were. The list around() returns is a shared buffer,
 * overwritten by the next call.
 */
#include "Classes/game/BubbleCellIndex.h"

#include <algorithm>
#include <cmath>

int BubbleCellIndex::cellOf(float offset) const {
    // Floor, because a cast would round toward zero: with cells of 40, an offset of -10 belongs to
    // cell -1, not 0.
    return static_cast<int>(std::floor(offset / cell_));
}

void BubbleCellIndex::build(const GameBubbleField::FieldSet& field, float cellSize) {
    cell_ = cellSize;
    bubbles_.clear();
    columns_ = rows_ = 0;
    if (field.empty()) {
        firstOfCell_.assign(1, 0);
        return;
    }
    float maxX = 0, maxY = 0;
    minX_ = maxX = (*field.begin())->getPosition().x;
    minY_ = maxY = (*field.begin())->getPosition().y;
    for (const GameBubbleManager* b : field) {
        const eng::Vec2 at = b->getPosition();
        minX_ = std::min(minX_, at.x);
        maxX = std::max(maxX, at.x);
        minY_ = std::min(minY_, at.y);
        maxY = std::max(maxY, at.y);
    }
    columns_ = cellOf(maxX - minX_) + 1;
    rows_ = cellOf(maxY - minY_) + 1;
    // A counting sort: the field is walked in its order, so each cell keeps that order.
    firstOfCell_.assign(static_cast<size_t>(columns_ * rows_) + 1, 0);
    auto cellIndex = [this](const eng::Vec2& at) {
        return static_cast<size_t>(cellOf(at.y - minY_) * columns_ + cellOf(at.x - minX_));
    };
    for (const GameBubbleManager* b : field) ++firstOfCell_[cellIndex(b->getPosition()) + 1];
    // Counts become start positions: cells holding 2, 0 and 3 bubbles give 0, 2, 2, 5.
    for (size_t c = 1; c < firstOfCell_.size(); ++c) firstOfCell_[c] += firstOfCell_[c - 1];
    bubbles_.resize(field.size());
    around_.reserve(field.size());
    std::vector<int>& next = firstOfCell_;  // advanced while filling, then moved back below
    for (GameBubbleManager* b : field) bubbles_[static_cast<size_t>(next[cellIndex(b->getPosition())]++)] = b;
    // Filling has moved each start to the end of its cell (2, 2, 5, 5), so shifting by one
    // restores 0, 2, 2, 5.
    for (size_t c = firstOfCell_.size() - 1; c > 0; --c) firstOfCell_[c] = firstOfCell_[c - 1];
    firstOfCell_[0] = 0;
}

const std::vector<GameBubbleManager*>& BubbleCellIndex::around(const eng::Vec2& pos) {
    around_.clear();
    const int cx = cellOf(pos.x - minX_), cy = cellOf(pos.y - minY_);
    // Clamped to the grid; for an empty field or a distant point the range is empty and the loops
    // do not run.
    const int x0 = std::max(0, cx - 1), x1 = std::min(columns_ - 1, cx + 1);
    const int y0 = std::max(0, cy - 1), y1 = std::min(rows_ - 1, cy + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(y * columns_ + x);
            around_.insert(around_.end(), bubbles_.begin() + firstOfCell_[c],
                           bubbles_.begin() + firstOfCell_[c + 1]);
        }
    }
    std::sort(around_.begin(), around_.end(), GameBubbleField::BySerial());
    return around_;
}
