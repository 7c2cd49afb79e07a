// The keyboard's and controllers' way through menus: arrow keys (or a d-pad) move a visible focus
// between the buttons a finger could press on the topmost screen or popup, and Confirm presses the
// focused one with a touch at its centre, so a button acts exactly as when tapped. The focus shows
// only once a key moved it, and is dropped when its button goes away (popup closed, screen switched,
// button hidden or disabled). Main thread only, inside the frame's input step.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Keypad.h"

namespace eng {
class Node;
class Scale9Sprite;
}  // namespace eng

namespace host {

class MenuFocus {
  public:
    /// The ring sits above every layer a screen adds, below the platform message box.
    static constexpr int kRingZ = (1 << 20) - 1;
    /// The sheet of the ring's picture.
    static constexpr const char* kSheet = "ui/common/focus.plist";
    static constexpr const char* kRingFrame = "focus_ring.png";
    /// The touch id of a press by key (distinct from the mouse's and fingers').
    static constexpr int kTouchId = 991;

    MenuFocus();
    ~MenuFocus();
    MenuFocus(const MenuFocus&) = delete;
    MenuFocus& operator=(const MenuFocus&) = delete;

    /// A steering key nobody on the stage took. Arrows move the focus (the first press shows it: down or
    /// right on the first button in reading order, up or left on the last); Confirm presses the focused
    /// button. True when it did something.
    bool keyDown(eng::Key key);
    /// Once per frame: drops a focus whose button can no longer be pressed and keeps the ring over the
    /// focused button, on top of the running scene.
    void update();
    /// The focused button, or null.
    eng::Node* focused() const;

  private:
    void setFocus(eng::Node* node);
    void placeRing();

    eng::RefPtr<eng::Node> focused_;
    eng::RefPtr<eng::Scale9Sprite> ring_;
};

/// The button to move to from `from` in the direction of `key` among `candidates` (centres in world
/// space): the nearest one lying that way (no more than three times as far to the side as along it), off-axis
/// distance counting double; null when none lies that way.
eng::Node* neighbourInDirection(eng::Node* from, eng::Key key, const std::vector<eng::Node*>& candidates);

}  // namespace host
