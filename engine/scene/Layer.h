// A full-screen node that can take touches and the device keys. Its position names its lower-left
// corner. Touch handling registers when the layer enters the stage and unregisters when it leaves.
#pragma once

#include "engine/input/Keypad.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create() { return autoreleased(new Layer()); }
    Layer();
    ~Layer() override;
    const char* className() const override { return "Layer"; }

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// OneByOne registers as a targeted handler (claims single touches); AllAtOnce as a standard one.
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallows_; }

    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

protected:
    /// Registers with the dispatcher by the touch mode; subclasses may register differently.
    virtual void registerWithTouchDispatcher();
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
