#include "engine/input/Keypad.h"

#include <algorithm>

namespace eng {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || hasDelegate(delegate)) return;
    entries_.push_back(std::make_shared<Entry>(Entry{delegate}));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (auto& e : entries_)
        if (e->delegate == delegate) e->removed = true;
    compact();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return !e->removed && e->delegate == delegate; });
}

template <class Fn>
void KeypadDispatcher::dispatch(Fn fn) {
    // A depth count, not a flag: a nested dispatch takes it from 1 to 2 and back to 1, so compact
    // waits for the outermost one.
    ++dispatching_;
    auto entries = entries_;
    for (auto& e : entries)
        if (!e->removed) fn(e->delegate);
    --dispatching_;
    compact();
}

void KeypadDispatcher::dispatchBack() {
    dispatch([](KeypadDelegate* d) { d->keyBackClicked(); });
}

void KeypadDispatcher::dispatchMenu() {
    dispatch([](KeypadDelegate* d) { d->keyMenuClicked(); });
}

bool KeypadDispatcher::dispatchKeyDown(Key key, int device) {
    bool taken = false;
    dispatch([&](KeypadDelegate* d) {
        if (!taken) taken = d->keyDown(key, device);
    });
    return taken;
}

void KeypadDispatcher::dispatchKeyUp(Key key, int device) {
    dispatch([&](KeypadDelegate* d) { d->keyUp(key, device); });
}

void KeypadDispatcher::compact() {
    if (dispatching_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                   entries_.end());
}

}  // namespace eng
