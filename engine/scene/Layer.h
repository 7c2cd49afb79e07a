// A full-screen node that can take touches and the device keys. Its position names its lower-left
// corner. Touch handling registers when the layer enters the stage and unregisters when it leaves.
#pragma once

#include "engine/input/Keypad.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace eng {

/// Sized to the design resolution when made. Touch and keypad are off by default.
class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create() { return autoreleased(new Layer()); }
    Layer();
    ~Layer() override;
    const char* className() const override { return "Layer"; }

    /// Turns touch handling on or off; while on the stage it registers or unregisters at once.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// OneByOne registers as a targeted handler (claims single touches); AllAtOnce as a standard one.
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    /// The dispatcher priority (smaller first; 0 by default) and, for OneByOne, whether a claimed touch is
    /// hidden from later handlers (on by default). Changes apply at once while registered.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallows_; }

    /// Makes the layer hear the back and menu keys while it is on the stage.
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

protected:
    /// Registers with the dispatcher by the touch mode; subclasses may register differently.
    virtual void registerWithTouchDispatcher();
    /// Removes both handler kinds of this layer.
    void unregisterFromTouchDispatcher();

private:
    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallows_ = true;
    bool keypadEnabled_ = false;
    bool registered_ = false;
};

}  // namespace eng
