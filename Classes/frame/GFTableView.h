// A table view whose cells may hold buttons: a tap on a cell also reaches the control buttons inside
// it, although the table claims and swallows the touch.
#pragma once

#include "engine/scene/TableView.h"

class GFTableView : public eng::TableView {
  public:
    static GFTableView* create(eng::TableViewDataSource* dataSource, const eng::Size& viewSize,
                               eng::Node* container = nullptr);
    /// A list the size of `root`, at its origin, under it and filled: vertical lists run top down. The
    /// delegate and data source are not owned. Null (and nothing added) when there is no root.
    static GFTableView* fill(eng::Node* root, eng::TableViewDataSource* dataSource,
                             eng::TableViewDelegate* delegate, eng::ScrollView::Direction direction,
                             int touchPriority);
    const char* className() const override { return "GFTableView"; }

    void onTouchEnded(eng::Touch* touch) override;

  private:
    /// Offers the touch to every control button under `node`, depth first.
    static void tapButtonsIn(eng::Node* node, eng::Touch* touch);
};
