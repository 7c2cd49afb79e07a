// Game controllers through SDL's game controller API: every controller plugged in before or while the
// game runs is opened, and its d-pad, left stick and face buttons become the engine's steering keys
// (the d-pad and stick turn and move focus, A confirms, Start pauses, X or Y is a screen's extra button)
// or the device back key (B). Each controller is its own device, numbered from 1, so two held at once
// stay apart; a controller pulled out lets go of every key it held, so an aim it was turning stops and
// nothing fires. Main thread only.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/input/Keypad.h"

namespace host {

class GamepadInput {
  public:
    /// A steering key of `device` went down or up.
    using KeySink = std::function<void(eng::Key key, int device, bool down)>;
    using BackSink = std::function<void()>;
    /// Stick deflection (of 32767) that presses a direction, and the lower one that lets it go again, so a
    /// stick resting near the threshold does not chatter.
    static constexpr int kPressDeflection = 16000;
    static constexpr int kReleaseDeflection = 9000;

    GamepadInput(KeySink keys, BackSink back);
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    /// Starts SDL's controller subsystem and opens what is plugged in; false when SDL refuses.
    bool start();
    /// Handles a controller event; false when `event` is not one.
    bool handle(const SDL_Event& event);
    size_t openCount() const { return pads_.size(); }

  private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        int device = 0;
        std::map<eng::Key, int> holds;  // how many sources (d-pad, stick) hold each key down
        int stickX = 0, stickY = 0;     // -1, 0, +1 per axis
    };
    void open(int joystickIndex);
    void close(SDL_JoystickID id);
    void hold(Pad& pad, eng::Key key, bool down);
    void stick(Pad& pad, int& state, int value, eng::Key negative, eng::Key positive);

    KeySink keys_;
    BackSink back_;
    std::map<SDL_JoystickID, Pad> pads_;
    int nextDevice_ = 1;
    bool started_ = false;
};

}  // namespace host
