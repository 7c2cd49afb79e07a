// The platform message box of the desktop host: what a phone shows as a system dialog, drawn here as a
// modal overlay above whatever scene runs. The bridge hands every box the peer was asked to show to
// `present`; the overlay dims the screen, swallows every touch below it, shows the title, the message,
// an input field for input boxes and one button per choice, and answers the box through the bridge
// when a button is pressed (or when the automation answers it). Boxes queue: one is shown at a time.
#pragma once

#include <deque>
#include <string>

#include "bridge/SystemMsgBoxHost.h"
#include "engine/base/Ref.h"

namespace eng {
class EditBox;
class Layer;
}  // namespace eng

namespace host {

class SystemMsgBoxOverlay {
  public:
    /// Touches go to the overlay before any popup of the game (their priorities count down from -130).
    static constexpr int kTouchPriority = -100000;

    SystemMsgBoxOverlay();
    ~SystemMsgBoxOverlay();
    SystemMsgBoxOverlay(const SystemMsgBoxOverlay&) = delete;
    SystemMsgBoxOverlay& operator=(const SystemMsgBoxOverlay&) = delete;

    /// Queues a box; it shows once the boxes before it are answered.
    void present(const bridge::SystemMsgBoxRequest& request);
    /// Once per frame, before the frame is stepped: keeps the shown box on top of the running scene
    /// (scenes replace each other under it).
    void update();

    bool isShowing() const { return !queue_.empty(); }
    /// The box on screen (only while isShowing()).
    const bridge::SystemMsgBoxRequest& current() const { return queue_.front(); }
    /// Presses button `index` of the box on screen; `text` replaces the input field's text of an input box
    /// when given. False when no box shows or the index is not one of its buttons.
    bool answer(int index, const std::string* text = nullptr);

  private:
    void build();
    void dismiss();

    std::deque<bridge::SystemMsgBoxRequest> queue_;
    eng::RefPtr<eng::Layer> layer_;       // the overlay of the box on screen
    eng::EditBox* input_ = nullptr;       // owned by layer_
};

}  // namespace host
