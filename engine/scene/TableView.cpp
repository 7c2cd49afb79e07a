/*
 * Lays cells out along the scroll axis from sizes asked of the data source, and keeps nodes for
 * just the stretch in view. remeasure() rebuilds positions_, sizes the container and re-places
 * live cells; refreshVisibleCells() then turns the scroll offset into an index range, recycles
 * what falls outside and asks for what is missing. Scrolling repeats only that last step. Cells
 * pass between cellsUsed_, keyed by row, and cellsFree_, which dequeueCell() draws on. The data
 * source must change before the table is told, because counts and sizes are read back from it.
 */
#include "engine/scene/TableView.h"

#include <algorithm>

#include "engine/input/Touch.h"

namespace eng {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    TableView* table = autoreleased(new TableView());
    table->setViewSize(viewSize);
    if (container) table->setContainer(container);
    table->setDataSource(dataSource);
    return table;
}

TableView::TableView() {
    setDirection(Direction::Vertical);
}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

// Measuring ---------------------------------------------------------------------------------------------

unsigned TableView::cellCount() const {
    return dataSource_ ? dataSource_->numberOfCellsInTableView(const_cast<TableView*>(this)) : 0;
}

// Builds a running sum with one extra entry for the total: sizes 40, 60, 50 give {0, 40, 100,
// 150}. An empty list gives {0}, hence the tests for fewer than two entries elsewhere.
void TableView::updateCellPositions() {
    unsigned n = cellCount();
    positions_.assign(static_cast<size_t>(n) + 1, 0);
    float along = 0;
    for (unsigned i = 0; i < n; ++i) {
        positions_[i] = along;
        Size size = dataSource_->tableCellSizeForIndex(this, i);
        // A negative size counts as zero, so positions_ never descends; the binary searches depend
        // on that.
        along += std::max(0.0f, vertical() ? size.height : size.width);
    }
    positions_[n] = along;
}

void TableView::updateContainerSize() {
    float total = positions_.empty() ? 0 : positions_.back();
    Size view = getViewSize();
    setContainerSize(vertical() ? Size(view.width, total) : Size(total, view.height));
}

// Top-down rows are measured from the container's top but placed by their lower edge: in a 150
// high container, a row starting at 40 and 60 high sits at y = 150 - 40 - 60 = 50. An index out of
// range answers the origin.
Vec2 TableView::offsetFromIndex(unsigned idx) const {
    if (positions_.size() < 2 || idx >= positions_.size() - 1) return Vec2();
    float along = positions_[idx];
    if (!vertical()) return Vec2(along, 0);
    if (fillOrder_ == VerticalFillOrder::BottomUp) return Vec2(0, along);
    float height = positions_[idx + 1] - positions_[idx];
    return Vec2(0, getContainerSize().height - along - height);
}

unsigned TableView::indexFromOffset(Vec2 offset) const {
    if (positions_.size() < 2) return TableViewCell::kInvalidIndex;
    float along = !vertical()                                 ? offset.x
                  : fillOrder_ == VerticalFillOrder::BottomUp ? offset.y
                                                              : getContainerSize().height - offset.y;
    if (along < 0 || along >= positions_.back()) return TableViewCell::kInvalidIndex;
    // Finds the first start beyond the point and steps back one: with {0, 40, 100, 150}, 40 gives
    // cell 1. A zero-size cell is passed over in favour of the next one.
    auto it = std::upper_bound(positions_.begin(), positions_.end(), along);
    return static_cast<unsigned>(it - positions_.begin()) - 1;
}

void TableView::remeasure(bool keepPlace) {
    // Read before the container is resized; the top-down correction below needs the old height. If
    // it grows from 150 to 200 at scale 1, the offset drops by 50 and the top edge stays put.
    float oldHeight = getContainerSize().height;
    Vec2 offset = getContentOffset();
    updateCellPositions();
    updateContainerSize();
    for (auto& [idx, cell] : cellsUsed_) placeCell(cell.get(), idx);

    if (!keepPlace) {
        bool topDown = vertical() && fillOrder_ == VerticalFillOrder::TopDown;
        offset = topDown ? Vec2(0, minContainerOffset().y) : Vec2(0, 0);
    } else if (vertical() && fillOrder_ == VerticalFillOrder::TopDown) {
        // Top-down lists hang from the container's top edge: keep the view's distance from it.
        offset.y += (oldHeight - getContainerSize().height) * getContainer()->getScaleY();
    }
    setContentOffset(offset);
    relocateContainer(false);
    // Fills the view from the new measurements whether or not the offset changed.
    refreshVisibleCells();
}

// Cells -------------------------------------------------------------------------------------------------

void TableView::reloadData() {
    releaseTouchedCell();
    while (!cellsUsed_.empty()) recycle(cellsUsed_.begin()->first);
    // The old offset means the same place only if axis and fill order are unchanged; otherwise the
    // view starts again at cell 0.
    bool sameLayout = loaded_ && loadedVertical_ == vertical() && loadedFillOrder_ == fillOrder_;
    loaded_ = true;
    loadedVertical_ = vertical();
    loadedFillOrder_ = fillOrder_;
    remeasure(sameLayout);
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFree_.empty()) return nullptr;
    TableViewCell* cell = cellsFree_.back().get();
    // Retained before pop_back() drops the free list's reference, which may be the last.
    cell->retain();
    cell->autorelease();  // the caller gets it as if newly created
    cellsFree_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    auto it = cellsUsed_.find(idx);
    return it == cellsUsed_.end() ? nullptr : it->second.get();
}

// Recycling leaves a gap that the refresh fills if the row is in view. Sizes are not measured
// again here.
void TableView::updateCellAtIndex(unsigned idx) {
    if (idx >= cellCount()) return;
    if (cellsUsed_.count(idx)) recycle(idx);
    refreshVisibleCells();
}

void TableView::insertCellAtIndex(unsigned idx) {
    if (idx >= cellCount()) return;
    // Built as a second map because renumbering in place would overwrite neighbours. Inserting at
    // 4 turns rows 3, 4, 5 into 3, 5, 6, and remeasure() fills the gap.
    std::map<unsigned, RefPtr<TableViewCell>> shifted;
    for (auto& [i, cell] : cellsUsed_) {
        unsigned to = i >= idx ? i + 1 : i;
        cell->setIdx(to);
        shifted[to] = cell;
    }
    cellsUsed_.swap(shifted);
    remeasure(true);
}

void TableView::removeCellAtIndex(unsigned idx) {
    if (idx > cellCount()) return;  // the data source already dropped it: idx may equal the new count
    // Must go before the shift: row idx + 1 is about to take this key.
    if (cellsUsed_.count(idx)) recycle(idx);
    std::map<unsigned, RefPtr<TableViewCell>> shifted;
    for (auto& [i, cell] : cellsUsed_) {
        unsigned to = i > idx ? i - 1 : i;
        cell->setIdx(to);
        shifted[to] = cell;
    }
    cellsUsed_.swap(shifted);
    remeasure(true);
}

void TableView::placeCell(TableViewCell* cell, unsigned idx) {
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void TableView::addCell(unsigned idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // A null answer leaves the row empty; it is asked for again at the next refresh.
    if (!cell) return;
    RefPtr<TableViewCell> keep(cell);
    // A data source that kept a recycled cell instead of dequeuing it.
    cellsFree_.erase(std::remove(cellsFree_.begin(), cellsFree_.end(), keep), cellsFree_.end());
    placeCell(cell, idx);
    if (cell->getParent() != getContainer()) {
        cell->removeFromParent(false);
        getContainer()->addChild(cell);
    }
    cellsUsed_[idx] = keep;
}

// The local reference keeps the cell alive through the callbacks and its removal from the
// container. The delegate is told before reset(), so it can still read the row from getIdx(). The
// cell joins the free list last, so dequeueCell() cannot hand it out during those callbacks.
void TableView::recycle(unsigned idx) {
    auto it = cellsUsed_.find(idx);
    if (it == cellsUsed_.end()) return;
    RefPtr<TableViewCell> cell = it->second;
    cellsUsed_.erase(it);
    if (cell == touchedCell_) releaseTouchedCell();
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell.get());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), true);
    cellsFree_.push_back(cell);
}

void TableView::refreshVisibleCells() {
    if (refreshing_ || positions_.size() < 2) {
        if (positions_.size() < 2)
            while (!cellsUsed_.empty()) recycle(cellsUsed_.begin()->first);
        return;
    }
    // Data source and delegate calls below may scroll the table; a nested refresh returns early
    // instead of changing cellsUsed_ under this one.
    refreshing_ = true;
    RefPtr<TableView> keepAlive(this);  // the data source runs inside

    // The part of the container the view shows, along the scroll axis.
    Vec2 offset = getContentOffset();
    Size view = getViewSize();
    Node* container = getContainer();
    float lo, hi;
    if (!vertical()) {
        float scale = container->getScaleX();
        // The offset is the container's position in the view, so an offset of -80 at scale 2 with
        // a 100 wide view shows 40 to 90.
        lo = -offset.x / scale;
        hi = lo + view.width / scale;
    } else {
        float scale = container->getScaleY();
        float yLo = -offset.y / scale, yHi = yLo + view.height / scale;
        if (fillOrder_ == VerticalFillOrder::BottomUp) {
            lo = yLo;
            hi = yHi;
        } else {
            float height = getContainerSize().height;
            // Flips y into distance from the top: height 150 with y from 50 to 150 in view gives 0
            // to 100.
            lo = height - yHi;
            hi = height - yLo;
        }
    }
    // Cells meeting [lo, hi): start is the first ending after lo, end the last starting before hi.
    long count = static_cast<long>(positions_.size()) - 1;
    // Searches the cell ends for start and the cell starts for end. With {0, 40, 100, 150} and a
    // view of 40 to 100, both come to 1: cells that merely touch an edge stay out.
    long start = std::upper_bound(positions_.begin() + 1, positions_.end(), lo) - (positions_.begin() + 1);
    long end = (std::lower_bound(positions_.begin(), positions_.end() - 1, hi) - positions_.begin()) - 1;
    start = std::max(0L, start);
    end = std::min(count - 1, end);

    // Collected first, since recycle() erases from the map being walked. Recycling before adding
    // lets the freed cells serve the incoming rows.
    std::vector<unsigned> leaving;
    for (auto& [idx, cell] : cellsUsed_)
        if (static_cast<long>(idx) < start || static_cast<long>(idx) > end) leaving.push_back(idx);
    for (unsigned idx : leaving) recycle(idx);
    for (long idx = start; idx <= end; ++idx)
        if (!cellsUsed_.count(static_cast<unsigned>(idx))) addCell(static_cast<unsigned>(idx));
    refreshing_ = false;
}

void TableView::onScrolled() {
    refreshVisibleCells();
}

// Touch -------------------------------------------------------------------------------------------------

void TableView::releaseTouchedCell() {
    if (!touchedCell_) return;
    RefPtr<TableViewCell> cell = touchedCell_;
    // Cleared before the callback, so a nested call finds nothing and the unhighlight is sent
    // once.
    touchedCell_.reset();
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    releaseTouchedCell();
    unsigned idx = indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation()));
    // An invalid index matches no used cell, so a press outside the rows leaves this null.
    touchedCell_ = cellAtIndex(idx);
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_.get());
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    ScrollView::onTouchMoved(touch);
    if (touchedCell_ && isTouchMoved()) releaseTouchedCell();
}

void TableView::onTouchEnded(Touch* touch) {
    if (!touch || touch->getId() != trackedTouch()) return;
    RefPtr<TableView> keepAlive(this);  // a tap may close the screen the table is on
    if (touchedCell_) {
        RefPtr<TableViewCell> cell = touchedCell_;
        // Decided before any callback, which could move or hide the table.
        bool tapped = isVisibleOnStage() && getViewRect().containsPoint(touch->getLocation());
        releaseTouchedCell();
        if (tapped && tableDelegate_) tableDelegate_->tableCellTouched(this, cell.get());
    }
    ScrollView::onTouchEnded(touch);
}

void TableView::onTouchCancelled(Touch* touch) {
    ScrollView::onTouchCancelled(touch);
    releaseTouchedCell();
}

}  // namespace eng
