#include "Classes/lobby/HorizontalPopupTable.h"

#include "Classes/frame/GFTableView.h"
#include "Classes/frame/TouchPriorityManager.h"

namespace horizontal_popup_table {

GFTableView* addTo(eng::Node* root, eng::TableViewDataSource* source, eng::TableViewDelegate* delegate) {
    if (!root) return nullptr;
    GFTableView* table = GFTableView::create(source, root->getContentSize());
    table->setDirection(eng::ScrollView::Direction::Horizontal);
    table->setDelegate(delegate);
    table->setPosition(0, 0);
    table->setTouchPriority(TouchPriorityManager::Inst()->lastPriority());
    table->setTouchEnabled(true);
    root->addChild(table);
    table->reloadData();
    return table;
}

}  // namespace horizontal_popup_table
