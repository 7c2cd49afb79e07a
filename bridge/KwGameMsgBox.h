// The platform's own message box (buttons) and input box (a text field and buttons). The answer goes
// to the handler given to the last show call. On the desktop the host draws the box: the peer posts the
// request to the main thread, where it reaches the presenter the host set (SystemMsgBoxHost.h).
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// shows nothing and no answer comes.
#pragma once

#include <string>

#include "bridge/KwGameMsgBoxHandler.h"

class KwGameMsgBox {
  public:
    /// The one instance, made on first use and never deleted.
    static KwGameMsgBox* sharedInstance();
    virtual ~KwGameMsgBox() = default;

    /// Opens a box with buttons labelled `button` and the following C strings up to the first null;
    /// `handler` (not owned) replaces the one that hears answers.
    void show(KwGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
              const char* button, ...);
    /// The same with a text field; the answer comes with the text.
    void showInputBox(KwGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
                      const char* button, ...);
    /// The handler of the last show call (not owned).
    KwGameMsgBoxHandler* getHandler() const { return handler_; }

    // Reports from the peer: forwarded to the last handler, dropped without one.
    void onKwGameMsgBoxResult(int tag, int button);
    void onKwGameMsgInputBoxResult(int tag, int button, const std::string& text);

  private:
    KwGameMsgBox() = default;
    KwGameMsgBoxHandler* handler_ = nullptr;  // not owned
};

// C-linkage operations: each is one call of the Java peer; the methods above call them.
extern "C" {
/// Empties the peer's button list; AddBtn appends a label; Show and ShowInput open the box with them.
void KwGMBReset();
void KwGMBAddBtn(const char* label);
void KwGMBShow(const char* title, const char* message, int tag);
void KwGMBShowInput(const char* title, const char* message, int tag);
}
