// A horizontally scrolling list that fills a popup's placeholder node: the size of the node, at its
// origin, level with the popup's own buttons.
#pragma once

#include "engine/scene/TableView.h"

class GFTableView;

namespace horizontal_popup_table {

/// Builds and fills the list under `root`; null when there is no root.
GFTableView* addTo(eng::Node* root, eng::TableViewDataSource* source, eng::TableViewDelegate* delegate);

}  // namespace horizontal_popup_table
