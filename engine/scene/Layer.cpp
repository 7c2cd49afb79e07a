/*
 * Connects a node to the touch and key dispatchers for as long as it is on the stage. The setters
 * store the wanted state and touch the dispatchers only when the layer is running or already
 * registered; entering the stage registers from the stored flags and leaving it undoes that. The
 * registered flag, set and cleared by the two registration methods, tells the setters whether a
 * change must be passed on at once.
 */
#include "engine/scene/Layer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace eng {

Layer::Layer() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getWinSize());
}

Layer::~Layer() {
    // The director may already be gone when the layer dies, so it is asked for its dispatchers
    // only while it exists.
    if (Director::exists()) {
        unregisterFromTouchDispatcher();
        Director::instance().keypadDispatcher().removeDelegate(this);
    }
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher& d = Director::instance().touchDispatcher();
    if (touchMode_ == TouchMode::OneByOne) {
        d.addTargetedDelegate(this, touchPriority_, swallows_);
    } else {
        d.addStandardDelegate(this, touchPriority_);
    }
    registered_ = true;
}

void Layer::unregisterFromTouchDispatcher() {
    TouchDispatcher& d = Director::instance().touchDispatcher();
    // The casts choose which handler base is meant, since a layer is both. Removing both kinds
    // makes this independent of the current mode, which setTouchMode has already changed by the
    // time it calls here.
    d.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    d.removeDelegate(static_cast<StandardTouchDelegate*>(this));
    registered_ = false;
}

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    // Off the stage only the flag changes; onEnter registers from it later.
    if (!isRunning()) return;
    if (on) {
        registerWithTouchDispatcher();
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    if (registered_) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (registered_ && touchMode_ == TouchMode::OneByOne) {
        // Keeps the touches this layer already claimed.
        Director::instance().touchDispatcher().setPriority(this, priority);
    } else if (registered_) {
        // A standard handler takes its new priority by being registered afresh.
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool on) {
    if (swallows_ == on) return;
    swallows_ = on;
    if (registered_) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setKeypadEnabled(bool on) {
    if (keypadEnabled_ == on) return;
    keypadEnabled_ = on;
    if (!isRunning()) return;
    KeypadDispatcher& k = Director::instance().keypadDispatcher();
    if (on) {
        k.addDelegate(this);
    } else {
        k.removeDelegate(this);
    }
}

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::instance().keypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (registered_) unregisterFromTouchDispatcher();
    if (keypadEnabled_) Director::instance().keypadDispatcher().removeDelegate(this);
    Node::onExit();
}

}  // namespace eng
