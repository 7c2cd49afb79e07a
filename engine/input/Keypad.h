// The device keys: back (Escape / Backspace on the desktop) and menu. Every registered handler hears them.
#pragma once

#include <memory>
#include <vector>

namespace eng {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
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
