// Delivers touches: first to targeted handlers by priority (smaller first, then registration order),
// where a claiming handler that swallows hides the touch from every later handler; then the remaining
// touches to the standard handlers, by the same order. Handlers added during a dispatch take part from
// the next event; handlers removed during a dispatch are not called again.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"

namespace eng {

/// The Director's dispatcher; main thread only. Delegates are not owned: remove them before they die.
class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    /// Registers a handler once; a second add of the same handler, or a null one, is ignored.
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    /// Unregisters; unknown handlers are ignored.
    void removeDelegate(TargetedTouchDelegate* delegate);
    void removeDelegate(StandardTouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TargetedTouchDelegate* delegate) const;
    bool hasDelegate(const StandardTouchDelegate* delegate) const;
    /// Changes a registered handler's priority (takes effect from the next event).
    void setPriority(TargetedTouchDelegate* delegate, int priority);

    /// Turns delivery off (during scene transitions); touches in progress are cancelled.
    void setDispatchEvents(bool on);
    bool isDispatchEvents() const { return enabled_; }

    /// Entry points for the host: one touch id per finger, locations in design points.
    /// A began for an id already down cancels the old touch first; moves and ends of unknown ids are dropped.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    /// Cancels every touch in progress (a popup opened, the app lost focus).
    void cancelAllTouches();
    size_t activeTouchCount() const { return touches_.size(); }

private:
    struct Handler {
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        int priority = 0;
        bool swallows = false;
        unsigned long order = 0;
        bool removed = false;
        std::vector<int> claimed;  // touch ids this targeted handler claimed
    };

    void dispatch(Phase phase, Touch* touch);
    void sortHandlers();
    std::vector<std::shared_ptr<Handler>> handlers_;
    std::map<int, RefPtr<Touch>> touches_;
    unsigned long nextOrder_ = 0;
    bool enabled_ = true;
    bool dispatching_ = false;
    void compact();
};

}  // namespace eng
