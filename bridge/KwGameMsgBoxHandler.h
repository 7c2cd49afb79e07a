// What a message box reports to the one who opened it: the game's own common dialog and the system
// message and input boxes of KwGameMsgBox answer through this interface.
#pragma once

#include <string>

class KwGameMsgBoxHandler {
  public:
    virtual ~KwGameMsgBoxHandler() = default;

    /// The box opened with `tag` was answered with `button` (the game's dialog: 1 OK, 0 close or back;
    /// a system box: the index of the pressed button, as the platform reports it).
    virtual void onKwGameMsgBoxResult(int tag, int button) = 0;
    /// An input box was answered; `text` is what the player typed.
    virtual void onKwGameMsgInputBoxResult(int tag, int button, std::string text) {
        (void)tag, (void)button, (void)text;
    }
    /// The box has gone from the screen after it was answered.
    virtual void onKwGameMsgBoxResultAfterDismiss(int tag, int button) { (void)tag, (void)button; }
};
