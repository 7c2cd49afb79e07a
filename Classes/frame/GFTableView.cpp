/*
 * Builds table views and, when the tracked touch ends on a cell, tells the delegate and then
 * replays the tap on the buttons inside that cell. fill() creates the table, sets it up completely
 * and loads it last. The scroll view's own end-of-touch handling runs after all of that.
 */
#include "Classes/frame/GFTableView.h"

#include "engine/scene/ControlButton.h"

GFTableView* GFTableView::create(eng::TableViewDataSource* dataSource, const eng::Size& viewSize,
                                 eng::Node* container) {
    auto* table = eng::autoreleased(new GFTableView());
    table->setViewSize(viewSize);
    if (container) table->setContainer(container);
    table->setDataSource(dataSource);
    return table;
}

GFTableView* GFTableView::fill(eng::Node* root, eng::TableViewDataSource* dataSource,
                               eng::TableViewDelegate* delegate, eng::ScrollView::Direction direction,
                               int touchPriority) {
    if (!root) return nullptr;
    GFTableView* table = create(dataSource, root->getContentSize());
    table->setPosition(0, 0);
    table->setDirection(direction);
    if (direction == eng::ScrollView::Direction::Vertical)
        table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
    table->setDelegate(delegate);
    table->setTouchPriority(touchPriority);
    table->setTouchEnabled(true);
    root->addChild(table);
    table->reloadData();
    return table;
}

void GFTableView::onTouchEnded(eng::Touch* touch) {
    if (!touch || touch->getId() != trackedTouch()) return;
    eng::RefPtr<GFTableView> keepAlive(this);  // a tap may close the screen the table is on
    // Held by reference because the delegate may rebuild the table, while the cell is still needed
    // for the buttons afterwards.
    eng::RefPtr<eng::TableViewCell> cell = getTouchedCell();
    if (isVisible() && cell) {
        if (getViewRect().containsPoint(touch->getLocation())) {
            if (eng::TableViewDelegate* delegate = getDelegate()) {
                delegate->tableCellUnhighlight(this, cell.get());
                delegate->tableCellTouched(this, cell.get());
            }
            tapButtonsIn(cell.get(), touch);
        }
        // Runs even when the finger left the view before lifting, so a stale cell is not carried
        // into the next touch.
        forgetTouchedCell();
    }
    eng::ScrollView::onTouchEnded(touch);
}

void GFTableView::tapButtonsIn(eng::Node* node, eng::Touch* touch) {
    // A button's action may change the children, which would invalidate iterators into the live
    // list.
    std::vector<eng::RefPtr<eng::Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (const eng::RefPtr<eng::Node>& child : children) {
        if (auto* button = dynamic_cast<eng::ControlButton*>(child.get()))
            if (button->onTouchBegan(touch)) button->onTouchEnded(touch);
        tapButtonsIn(child.get(), touch);
    }
}
