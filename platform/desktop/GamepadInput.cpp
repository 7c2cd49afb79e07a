#include "platform/desktop/GamepadInput.h"

#include "engine/base/Log.h"

namespace host {
namespace {

constexpr const char* kTag = "Gamepad";

bool keyForButton(Uint8 button, eng::Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = eng::Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = eng::Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = eng::Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = eng::Key::Down;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            key = eng::Key::Confirm;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            key = eng::Key::Pause;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_Y:
            key = eng::Key::Action;
            return true;
        default:
            return false;
    }
}

}  // namespace

GamepadInput::GamepadInput(KeySink keys, BackSink back) : keys_(std::move(keys)), back_(std::move(back)) {}

GamepadInput::~GamepadInput() {
    for (auto& entry : pads_) SDL_GameControllerClose(entry.second.controller);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadInput::start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        ENG_LOGW(kTag, "no game controller support: %s", SDL_GetError());
        return false;
    }
    started_ = true;
    // Controllers already plugged in also arrive as "device added" events; opening twice is avoided there.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
    return true;
}

void GamepadInput::open(int joystickIndex) {
    if (!SDL_IsGameController(joystickIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(joystickIndex);
    if (id < 0 || pads_.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(joystickIndex);
    if (!controller) {
        ENG_LOGW(kTag, "controller %d could not be opened: %s", joystickIndex, SDL_GetError());
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.device = nextDevice_++;
    ENG_LOGI(kTag, "controller \"%s\" is device %d", SDL_GameControllerName(controller), pad.device);
    pads_.emplace(id, std::move(pad));
}

void GamepadInput::close(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // Let go of everything it held: an aim it turned stops, and nothing it pressed fires later.
    for (auto& [key, count] : it->second.holds)
        if (count > 0) keys_(key, it->second.device, false);
    ENG_LOGI(kTag, "device %d was unplugged", it->second.device);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
}

void GamepadInput::hold(Pad& pad, eng::Key key, bool down) {
    int& count = pad.holds[key];
    if (down) {
        if (count++ == 0) keys_(key, pad.device, true);
    } else if (count > 0 && --count == 0) {
        keys_(key, pad.device, false);
    }
}

void GamepadInput::stick(Pad& pad, int& state, int value, eng::Key negative, eng::Key positive) {
    int next = state;
    if (value <= -kPressDeflection)
        next = -1;
    else if (value >= kPressDeflection)
        next = 1;
    else if (value > -kReleaseDeflection && value < kReleaseDeflection)
        next = 0;
    if (next == state) return;
    if (state) hold(pad, state < 0 ? negative : positive, false);
    state = next;
    if (state) hold(pad, state < 0 ? negative : positive, true);
}

bool GamepadInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(event.cbutton.which);
            if (it == pads_.end()) return true;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            eng::Key key;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                if (down) back_();
            } else if (keyForButton(event.cbutton.button, key)) {
                hold(it->second, key, down);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(event.caxis.which);
            if (it == pads_.end()) return true;
            Pad& pad = it->second;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stick(pad, pad.stickX, event.caxis.value, eng::Key::Left, eng::Key::Right);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // SDL's y grows downward
                stick(pad, pad.stickY, event.caxis.value, eng::Key::Up, eng::Key::Down);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace host
