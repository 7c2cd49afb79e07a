/*
 * Fixes the direction to horizontal and the touch priority to the manager's last one, and leaves
 * building and filling the list to the shared table helper.
 */
#include "Classes/lobby/HorizontalPopupTable.h"

#include "Classes/frame/GFTableView.h"
#include "Classes/frame/TouchPriorityManager.h"

namespace horizontal_popup_table {

GFTableView* addTo(eng::Node* root, eng::TableViewDataSource* source, eng::TableViewDelegate* delegate) {
    return GFTableView::fill(root, source, delegate, eng::ScrollView::Direction::Horizontal,
                             TouchPriorityManager::Inst()->lastPriority());
}

}  // namespace horizontal_popup_table
