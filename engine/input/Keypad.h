// The device keys: back (Escape / Backspace on the desktop) and menu. Every registered handler hears them.
// Beside them, the keys a desktop player aims and steers menus with (arrows or a controller's d-pad and
// stick, confirm, pause): a press goes to the handlers in registration order until one takes it, so the
// host can give a key nobody took to its menu focus. Each press names the device it came from, so two
// devices held at once stay apart and a device that goes away can let go of exactly its own keys.
#pragma once

#include <memory>
#include <vector>

namespace eng {

/// The steering keys. Confirm is Enter / Space / a controller's A; Action is a screen's extra button.
enum class Key { Left, Right, Up, Down, Confirm, Pause, Action };

/// The keyboard; controllers are numbered from 1.
constexpr int kKeyboardDevice = 0;

/// A receiver of the device keys; Layer implements it when its keypad is enabled.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    /// A steering key went down on `device`; answer true when it was taken (no later handler hears it).
    virtual bool keyDown(Key, int /*device*/) { return false; }
    /// A steering key of `device` came up (every handler hears it, whoever took the press).
    virtual void keyUp(Key, int /*device*/) {}
};

/// The Director's key dispatcher, in registration order; delegates are not owned. Main thread only.
class KeypadDispatcher {
public:
    /// Adds once (repeats and null ignored); remove before the delegate dies.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool hasDelegate(const KeypadDelegate* delegate) const;
    /// Handlers registered during a dispatch hear the next key; removed ones are not called.
    void dispatchBack();
    void dispatchMenu();
    /// True when a handler took the press.
    bool dispatchKeyDown(Key key, int device);
    void dispatchKeyUp(Key key, int device);

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int dispatching_ = 0;
    template <class Fn>
    void dispatch(Fn fn);
    void compact();
};

}  // namespace eng
