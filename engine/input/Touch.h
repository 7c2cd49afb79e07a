// One finger (or the mouse) on the screen, in design points.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

/// The dispatcher owns it for the life of the touch; handlers must not keep it after ended or cancelled.
class Touch : public Ref {
public:
    explicit Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    /// The finger id; the current, previous (before the last move) and first locations; the last move's delta.
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    /// Called by the dispatcher for every move.
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

/// The touches of one event, for standard handlers.
using TouchSet = std::vector<Touch*>;

/// A handler that claims single touches. Answer true from onTouchBegan to receive the rest of the touch.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

/// A handler that gets every touch no claiming handler swallowed, as sets.
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void onTouchesBegan(const TouchSet&) {}
    virtual void onTouchesMoved(const TouchSet&) {}
    virtual void onTouchesEnded(const TouchSet&) {}
    virtual void onTouchesCancelled(const TouchSet&) {}
};

}  // namespace eng
