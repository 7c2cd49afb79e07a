/*
 * Turns one finger's touch into selecting and activating menu items. A touch that begins on an
 * item is tracked by its id; moves hit-test again and shift the selection, and the end of the
 * touch activates whatever is selected then. Changes of selection go through select(), which keeps
 * the items' looks in step with the stored item. Leaving the stage drops the touch and the
 * selection.
 */
#include "engine/scene/Menu.h"

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace eng {

Menu* Menu::create() {
    return autoreleased(new Menu());
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    for (MenuItem* item : items) menu->addItem(item);
    return menu;
}

Menu::Menu() {
    Size win = Director::instance().getWinSize();
    setPosition(Vec2(win.width / 2, win.height / 2));
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
}

void Menu::addItem(MenuItem* item) {
    addChild(item);
}

void Menu::alignItemsVertically(float padding) {
    const std::vector<Node*>& items = getChildren();
    if (items.empty()) return;
    // Starting at minus one padding leaves gaps only between items. Two items 40 high with padding
    // 5 give -5 + 45 + 45 = 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* item : items) height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2;
    for (Node* item : items) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    const std::vector<Node*>& items = getChildren();
    if (items.empty()) return;
    float width = -padding;
    for (Node* item : items) width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2;
    for (Node* item : items) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const std::vector<Node*>& children = getChildren();
    // Walks the children backwards so that an item later in the list wins where two overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->containsWorldPoint(touch->getLocation())) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moving within one item changes nothing, so selected() is not called again for every move.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one touch is tracked, a second finger is refused.
    if (tracking_ || !enabled_ || !touch || !isVisibleOnStage()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    trackedTouch_ = touch->getId();
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != trackedTouch_) return;
    // Off the items this selects null, but the touch stays tracked, so sliding back onto an item
    // selects it again.
    select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != trackedTouch_) return;
    tracking_ = false;
    // Takes its own reference first, because select(nullptr) clears the member; the item is back
    // to its unselected look before its callback runs.
    RefPtr<MenuItem> item = selectedItem_;
    RefPtr<Menu> keepAlive(this);  // the item's callback may take the menu off the stage
    select(nullptr);
    // An item taken out of the menu while the finger was down is not activated.
    if (item && item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!tracking_ || touch->getId() != trackedTouch_) return;
    tracking_ = false;
    select(nullptr);
}

void Menu::onExit() {
    // The dispatcher drops our claim when we unregister; end the touch here without activating.
    tracking_ = false;
    select(nullptr);
    Layer::onExit();
}

}  // namespace eng
