// The device keys: back (Escape / Backspace on the desktop) and menu. Every registered handler hears them.
#pragma once

#include <memory>
#include <vector>

namespace eng {

/// A receiver of the device keys; Layer implements it when its keypad is enabled.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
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
