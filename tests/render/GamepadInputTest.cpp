// Game controllers through SDL's own game controller layer, driven by SDL's virtual joystick: a pad
// plugged in while the host runs is picked up, its d-pad, stick and buttons become the steering keys of
// its own device, and a pad pulled out mid-turn lets go of what it held without pressing anything.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/desktop/GamepadInput.h"

namespace {

using eng::Key;

struct Event {
    Key key;
    int device;
    bool down;
    bool operator==(const Event& o) const { return key == o.key && device == o.device && down == o.down; }
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "key " << static_cast<int>(e.key) << " device " << e.device << (e.down ? " down" : " up");
}

class Gamepads : public ::testing::Test {
  protected:
    void SetUp() override {
        pads = std::make_unique<host::GamepadInput>(
            [this](Key k, int d, bool down) {
                events.push_back({k, d, down});
            },
            [this] { ++backs; });
        ASSERT_TRUE(pads->start()) << SDL_GetError();
        pump();
        events.clear();
    }
    void TearDown() override {
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        pads.reset();
    }
    /// Plugs in a virtual pad with every standard button and axis; answers its joystick (to move it).
    SDL_Joystick* plugIn() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        pump();
        return joystick;
    }
    void unplug(SDL_Joystick* joystick) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        pump();
    }
    void button(SDL_Joystick* j, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_Joystick* j, SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(j, a, static_cast<Sint16>(value));
        pump();
    }
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads->handle(e);
    }

    std::unique_ptr<host::GamepadInput> pads;
    std::vector<Event> events;
    int backs = 0;
};

TEST_F(Gamepads, APadPluggedInWhileRunningSteersAsItsOwnDevice) {
    SDL_Joystick* pad = plugIn();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pads->openCount(), 1u);
    struct Press {
        SDL_GameControllerButton button;
        Key key;
    } presses[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_A, Key::Confirm},      {SDL_CONTROLLER_BUTTON_START, Key::Pause},
        {SDL_CONTROLLER_BUTTON_Y, Key::Action}};
    for (const Press& p : presses) {
        events.clear();
        button(pad, p.button, true);
        button(pad, p.button, false);
        EXPECT_EQ(events, (std::vector<Event>{{p.key, 1, true}, {p.key, 1, false}})) << "button " << p.button;
    }
    // B is the back key, not a steering key.
    events.clear();
    button(pad, SDL_CONTROLLER_BUTTON_B, true);
    button(pad, SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(events.empty());

    // A second pad is a second device.
    SDL_Joystick* second = plugIn();
    ASSERT_NE(second, nullptr);
    events.clear();
    button(second, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(events, (std::vector<Event>{{Key::Confirm, 2, true}}));
}

TEST_F(Gamepads, TheStickPressesPastItsThresholdAndLetsGoOnlyNearTheMiddle) {
    SDL_Joystick* pad = plugIn();
    ASSERT_NE(pad, nullptr);
    const int press = host::GamepadInput::kPressDeflection, release = host::GamepadInput::kReleaseDeflection;
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, press - 100);  // not yet
    EXPECT_TRUE(events.empty());
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, press + 100);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, release + 100);  // between the thresholds: still held
    EXPECT_EQ(events, (std::vector<Event>{{Key::Right, 1, true}}));
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -press - 100);  // straight across: right up, then left down
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTY, press + 100);  // y grows downward
    EXPECT_EQ(events, (std::vector<Event>{{Key::Right, 1, true},
                                          {Key::Right, 1, false},
                                          {Key::Left, 1, true},
                                          {Key::Left, 1, false},
                                          {Key::Down, 1, true}}));
    // The d-pad and the stick holding the same way make one press, let go when both are.
    events.clear();
    axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -press - 100);
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(events, (std::vector<Event>{{Key::Down, 1, false}, {Key::Left, 1, true}}));
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(events.back(), (Event{Key::Left, 1, false}));
}

TEST_F(Gamepads, APadPulledOutMidTurnLetsGoOfItsKeysAndPressesNothing) {
    SDL_Joystick* pad = plugIn();
    ASSERT_NE(pad, nullptr);
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32000);
    events.clear();
    unplug(pad);
    EXPECT_EQ(pads->openCount(), 0u);
    ASSERT_EQ(events.size(), 2u);
    for (const Event& e : events) {
        EXPECT_FALSE(e.down) << e;
        EXPECT_NE(e.key, Key::Confirm) << e;
    }
}

}  // namespace
