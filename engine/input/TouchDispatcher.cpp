/*
 * Turns the host's began, moved, ended and cancelled calls into callbacks on the registered
 * handlers. touches_ holds one Touch per finger that is down; the entry points create it or look
 * it up, update its location and pass it to dispatch. A targeted handler that accepts the began
 * has the touch id put in its claimed list, and that list decides which targeted handlers get the
 * later phases. dispatch walks a copy of the list of shared handlers, so removal only sets a flag,
 * and compact erases flagged handlers after the outermost dispatch ends.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace eng {

// Equal priorities fall back to the registration number: priorities 5, 0, 5 registered as 0, 1, 2
// end up in the order 1, 0, 2.
void TouchDispatcher::sortHandlers() {
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const auto& a, const auto& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order < b->order;
    });
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows) {
    // hasDelegate skips entries marked removed, so a delegate removed and added again within one
    // dispatch gets a new Handler, with no claims carried over.
    if (!delegate || hasDelegate(delegate)) return;
    auto h = std::make_shared<Handler>();
    h->targeted = delegate;
    h->priority = priority;
    h->swallows = swallows;
    h->order = nextOrder_++;
    handlers_.push_back(h);
    sortHandlers();
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate || hasDelegate(delegate)) return;
    auto h = std::make_shared<Handler>();
    h->standard = delegate;
    h->priority = priority;
    h->order = nextOrder_++;
    handlers_.push_back(h);
    sortHandlers();
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    for (auto& h : handlers_)
        if (h->targeted == delegate) h->removed = true;
    compact();
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    for (auto& h : handlers_)
        if (h->standard == delegate) h->removed = true;
    compact();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : handlers_) h->removed = true;
    compact();
}

bool TouchDispatcher::hasDelegate(const TargetedTouchDelegate* delegate) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& h) { return !h->removed && h->targeted == delegate; });
}

bool TouchDispatcher::hasDelegate(const StandardTouchDelegate* delegate) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& h) { return !h->removed && h->standard == delegate; });
}

void TouchDispatcher::setPriority(TargetedTouchDelegate* delegate, int priority) {
    for (auto& h : handlers_)
        if (h->targeted == delegate && !h->removed) h->priority = priority;
    // Skipped in mid-dispatch because the outermost dispatch sorts again when it ends.
    if (!dispatching_) sortHandlers();
}

void TouchDispatcher::setDispatchEvents(bool on) {
    if (!on && enabled_) cancelAllTouches();
    enabled_ = on;
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    if (!enabled_) return;
    if (touches_.count(id)) touchCancelled(id, location);  // a lost "up" of the same finger
    auto touch = make<Touch>(id, location);
    touches_[id] = touch;
    dispatch(Phase::Began, touch.get());
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (!enabled_ || it == touches_.end()) return;
    // This reference keeps the Touch alive if a handler cancels it during the dispatch, which
    // erases it from the map.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    dispatch(Phase::Moved, touch.get());
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (!enabled_ || it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    // Erased before the dispatch, so a handler that calls cancelAllTouches does not also cancel
    // this touch, and activeTouchCount no longer includes it.
    touches_.erase(it);
    touch->moveTo(location);
    dispatch(Phase::Ended, touch.get());
}

// Does not check enabled_, unlike the other entry points, so a touch still in the map can be
// cancelled while delivery is off.
void TouchDispatcher::touchCancelled(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    touches_.erase(it);
    touch->moveTo(location);
    dispatch(Phase::Cancelled, touch.get());
}

void TouchDispatcher::cancelAllTouches() {
    // The ids are copied first because touchCancelled erases from the map. Each is looked up again
    // since a handler may have cancelled others meanwhile. Passing the touch its own location
    // makes its delta zero.
    std::vector<int> ids;
    for (auto& [id, touch] : touches_) ids.push_back(id);
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it != touches_.end()) touchCancelled(id, it->second->getLocation());
    }
}

void TouchDispatcher::dispatch(Phase phase, Touch* touch) {
    // The old value is put back at the end, so a dispatch started inside a callback leaves the
    // flag set for the outer one and does not sort or erase early.
    bool wasDispatching = dispatching_;
    dispatching_ = true;
    std::vector<std::shared_ptr<Handler>> handlers = handlers_;  // additions wait for the next event
    bool swallowed = false;

    for (auto& h : handlers) {
        if (swallowed) break;
        if (!h->targeted || h->removed) continue;
        if (phase == Phase::Began) {
            if (h->targeted->onTouchBegan(touch)) {
                // A handler that removed itself inside the callback gets no claim, but its answer
                // still swallows this began.
                if (!h->removed) h->claimed.push_back(touch->getId());
                if (h->swallows) swallowed = true;
            }
            continue;
        }
        auto claim = std::find(h->claimed.begin(), h->claimed.end(), touch->getId());
        if (claim == h->claimed.end()) continue;
        // The claim goes before the callback runs: a callback may start another dispatch that
        // changes this list, which would leave the iterator invalid.
        if (phase == Phase::Ended || phase == Phase::Cancelled) h->claimed.erase(claim);
        switch (phase) {
            case Phase::Moved: h->targeted->onTouchMoved(touch); break;
            case Phase::Ended: h->targeted->onTouchEnded(touch); break;
            case Phase::Cancelled: h->targeted->onTouchCancelled(touch); break;
            case Phase::Began: break;
        }
        // Applies to each claimed phase, so moves and ends stop at the same swallowing handler as
        // the began did while it stays registered.
        if (h->swallows) swallowed = true;
    }

    if (!swallowed) {
        TouchSet set{touch};
        for (auto& h : handlers) {
            if (!h->standard || h->removed) continue;
            switch (phase) {
                case Phase::Began: h->standard->onTouchesBegan(set); break;
                case Phase::Moved: h->standard->onTouchesMoved(set); break;
                case Phase::Ended: h->standard->onTouchesEnded(set); break;
                case Phase::Cancelled: h->standard->onTouchesCancelled(set); break;
            }
        }
    }
    dispatching_ = wasDispatching;
    if (!dispatching_) {
        sortHandlers();
        compact();
    }
}

void TouchDispatcher::compact() {
    if (dispatching_) return;
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const auto& h) { return h->removed; }),
                    handlers_.end());
}

}  // namespace eng
