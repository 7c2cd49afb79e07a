// A scroll view that shows a list of cells from a data source, in one row (horizontal) or one column
// (vertical, filled from the top or from the bottom). Only the cells that meet the view exist: cells
// scrolled out are recycled into a free list that the data source draws on through dequeueCell(). A tap
// (press and release without a drag) on a cell reaches the delegate as tableCellTouched.
#pragma once

#include <climits>
#include <map>
#include <vector>

#include "engine/scene/ScrollView.h"

namespace eng {

class TableView;

/// A row of a table view. Its anchor point is its lower-left corner.
class TableViewCell : public Node {
  public:
    static constexpr unsigned kInvalidIndex = UINT_MAX;

    static TableViewCell* create() { return autoreleased(new TableViewCell()); }
    TableViewCell() { setAnchorPoint(Vec2(0, 0)); }
    const char* className() const override { return "TableViewCell"; }

    /// The row this cell shows (kInvalidIndex while recycled).
    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    /// Forgets the index (the table does this when it recycles the cell).
    void reset() { idx_ = kInvalidIndex; }

  private:
    unsigned idx_ = kInvalidIndex;
};

/// Supplies cells. Not owned by the table.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    /// The size of every cell, unless tableCellSizeForIndex answers otherwise.
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    virtual Size tableCellSizeForIndex(TableView* table, unsigned) { return cellSizeForTable(table); }
    /// The cell for `idx`: a recycled one from table->dequeueCell() refilled, or a new one (autoreleased).
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    /// How many cells the list has now.
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

/// Hears taps on cells and, as a scroll-view delegate, every scroll. Not owned by the table.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    /// A finger went down on the cell.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    /// The finger left it: lifted, dragged or cancelled.
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    /// The cell goes to the free list.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

/// Main thread only. Used cells and the free list are retained by the table.
class TableView : public ScrollView {
  public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    /// A vertical, bottom-up table; no cell exists before reloadData().
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    TableView();
    ~TableView() override;
    const char* className() const override { return "TableView"; }

    /// Not owned; set before reloadData().
    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    /// Sets both the table's and the scroll view's delegate; not owned. Call it on the TableView itself: the
    /// scroll view's setDelegate is not virtual and would leave the table delegate unset.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    /// Applies from the next reloadData().
    void setVerticalFillOrder(VerticalFillOrder order) { fillOrder_ = order; }
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    /// Recycles every cell, measures the list again and fills the view. The first load (and the first
    /// after a change of direction or fill order) shows cell 0; later ones keep the place in the list.
    void reloadData();
    /// A recycled cell, or null when the free list is empty.
    TableViewCell* dequeueCell();
    /// The cell at `idx` when it exists (it is in view), else null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    /// Asks the data source again for the cell at `idx` (when it is in view).
    void updateCellAtIndex(unsigned idx);
    /// Call after the data source gained the cell at `idx`: later cells move up one index.
    void insertCellAtIndex(unsigned idx);
    /// Call after the data source lost the cell at `idx`: later cells move down one index.
    void removeCellAtIndex(unsigned idx);

    /// The cell under the finger of a touch that may still be a tap (null when none).
    TableViewCell* getTouchedCell() const { return touchedCell_.get(); }
    /// Where cell `idx` sits in the container (its lower-left corner).
    Vec2 offsetFromIndex(unsigned idx) const;
    /// The cell index at a point of the container along the scroll axis (kInvalidIndex when outside).
    unsigned indexFromOffset(Vec2 offset) const;
    /// Cells in view and cells waiting in the free list.
    size_t usedCellCount() const { return cellsUsed_.size(); }
    size_t freeCellCount() const { return cellsFree_.size(); }

    /// The dispatcher's calls: the scroll view's, plus the tap on a cell.
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

  protected:
    void onScrolled() override;
    /// Forgets the touched cell without telling the delegate (subclasses that handle taps themselves).
    void forgetTouchedCell() { touchedCell_.reset(); }

  private:
    bool vertical() const { return getDirection() != Direction::Horizontal; }
    unsigned cellCount() const;
    void updateCellPositions();
    void updateContainerSize();
    /// Creates the cells that came into view and recycles the ones that left it.
    void refreshVisibleCells();
    void recycle(unsigned idx);
    void placeCell(TableViewCell* cell, unsigned idx);
    void addCell(unsigned idx);
    /// Measures the cells again; with `keepPlace` the view stays at the same place in the list.
    void remeasure(bool keepPlace);
    /// The delegate hears the touched cell's unhighlight, and the table forgets it.
    void releaseTouchedCell();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BottomUp;

    std::vector<float> positions_;  // positions_[i]: start of cell i along the axis; back(): the total
    std::map<unsigned, RefPtr<TableViewCell>> cellsUsed_;
    std::vector<RefPtr<TableViewCell>> cellsFree_;
    RefPtr<TableViewCell> touchedCell_;

    bool loaded_ = false;
    bool loadedVertical_ = false;
    VerticalFillOrder loadedFillOrder_ = VerticalFillOrder::BottomUp;
    bool refreshing_ = false;
};

}  // namespace eng
