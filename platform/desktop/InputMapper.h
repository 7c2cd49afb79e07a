// Turns SDL events into the engine's touches and device keys. Mouse and touch positions go through
// the letterbox into design points; Escape and Backspace are the device back key. The arrows (or A/D
// beside left/right, W/S beside up/down), Enter and Space (confirm), P (pause) and C (a screen's extra
// button) are steering keys, as are a game controller's (see GamepadInput): a press goes to the stage's
// key handlers first and, when none takes it, moves or presses the menu focus. A key held when the window
// loses focus is let go, since its release will never arrive.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>

#include "engine/input/Keypad.h"
#include "platform/desktop/GamepadInput.h"

namespace eng {
class SdlRenderer;
}

namespace host {

class MenuFocus;

class InputMapper {
public:
    /// `focus` (not owned, may be null) hears the steering keys nobody on the stage took.
    InputMapper(const eng::SdlRenderer& renderer, MenuFocus* focus);

    /// Queues what `event` means for the next frame. Answers false when the event asks the host to quit.
    bool handle(const SDL_Event& event);
    /// Starts listening to game controllers (plugged in now or later); false when SDL has no support.
    bool startGamepads() { return gamepads_.start(); }

    /// Queues a steering key of `device` for the next frame, as a real key would arrive.
    void queueKey(eng::Key key, int device, bool down);

private:
    void keyboardKey(SDL_Keycode code, bool down);
    void releaseKeyboard();

    const eng::SdlRenderer& renderer_;
    MenuFocus* focus_;
    GamepadInput gamepads_;
    std::map<SDL_Keycode, eng::Key> keysDown_;  // keyboard keys held now, with what they steer
    bool mouseDown_ = false;
};

}  // namespace host
