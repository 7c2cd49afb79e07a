// Turns SDL events into the engine's touches and device keys. Mouse and touch positions go through
// the letterbox into design points; Escape and Backspace are the device back key.
#pragma once

union SDL_Event;

namespace eng {
class SdlRenderer;
}

namespace host {

class InputMapper {
public:
    explicit InputMapper(const eng::SdlRenderer& renderer) : renderer_(renderer) {}

    /// Queues what `event` means for the next frame. Answers false when the event asks the host to quit.
    bool handle(const SDL_Event& event);

private:
    const eng::SdlRenderer& renderer_;
    bool mouseDown_ = false;
};

}  // namespace host
