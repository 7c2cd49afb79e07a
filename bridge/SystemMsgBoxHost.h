// Where a desktop host plugs in the drawing of the platform message box. The desktop peer of
// KwGameMsgBox posts every box it is asked to show to the main thread; the bridge hands it to the
// presenter set here (without one the box stays open, unanswered, in the peer). The host answers a box
// by its tag, once; the answer then reaches the box's handler on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bridge {

/// One box to show, as the peer was asked for it.
struct SystemMsgBoxRequest {
    int tag = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // in order; the answer gives the index of the pressed one
    bool input = false;                // an input box: the answer carries a text
};

/// Draws a box; called on the main thread.
using SystemMsgBoxPresenter = std::function<void(const SystemMsgBoxRequest&)>;

/// Replaces the presenter (an empty function removes it).
void setSystemMsgBoxPresenter(SystemMsgBoxPresenter presenter);
/// Called on the main thread for each box the peer was asked to show.
void presentSystemMsgBox(const SystemMsgBoxRequest& request);

/// Answers the open box `tag` with the button index and, for an input box, the text. False when no box
/// with that tag is open (already answered, never shown) or the peer cannot be reached.
bool answerSystemMsgBox(int tag, int button, const std::string& text = "");

}  // namespace bridge
