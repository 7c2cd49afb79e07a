// A layer of MenuItems that claims single touches as a targeted, swallowing handler at priority -128
// (ahead of control buttons at their usual priorities). A touch is claimed when it begins on an enabled,
// visible item (hit-tested in world space, topmost item first) while the menu and all its ancestors are
// visible and the menu is enabled. The item under the finger is selected as it moves; releasing
// activates the selected item; a cancelled touch only unselects it.
#pragma once

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace eng {

/// Holds MenuItems as children and tracks one touch at a time; main thread only.
class Menu : public Layer {
  public:
    static constexpr int kDefaultTouchPriority = -128;

    /// An empty menu, window-sized, with its origin at the window's centre (items at (0, 0) are centred).
    static Menu* create();
    /// A menu holding `items`, each at its own position.
    static Menu* create(const std::vector<MenuItem*>& items);
    Menu();
    const char* className() const override { return "Menu"; }

    /// Adds `item` as a child (its z and position unchanged).
    void addItem(MenuItem* item);
    /// A disabled menu claims no touch; one already claimed goes on.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    /// The item a touch is on now (null when none is tracked).
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    /// Stacks the children top to bottom around the menu's origin, `padding` points apart.
    void alignItemsVertically(float padding = 5);
    /// Lines the children up left to right around the menu's origin, `padding` points apart.
    void alignItemsHorizontally(float padding = 5);

    /// The dispatcher's calls (see above).
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

  private:
    /// The topmost enabled, visible item under the touch.
    MenuItem* itemForTouch(const Touch* touch) const;
    void select(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    int trackedTouch_ = -1;
    RefPtr<MenuItem> selectedItem_;  // kept alive in case a callback removes it mid-touch
};

}  // namespace eng
