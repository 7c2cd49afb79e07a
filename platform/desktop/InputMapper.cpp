#include "platform/desktop/InputMapper.h"

#include <SDL.h>

#include <string>

#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "platform/desktop/MenuFocus.h"

namespace host {
namespace {

// The mouse takes id 0 and the finger ids are shifted up by one, so SDL finger 0 becomes touch 1.
constexpr int kMouseTouchId = 0;
// Finger ids from SDL are large; the engine only needs them distinct from the mouse's.
int touchIdForFinger(SDL_FingerID finger) { return 1 + static_cast<int>(finger & 0x7fffffff); }

// The closure holds copies of the id, point and phase because it runs after the SDL event is gone.
void queueTouch(int id, eng::Vec2 at, void (eng::TouchDispatcher::*phase)(int, eng::Vec2)) {
    eng::Director::instance().queueInput([id, at, phase] {
        (eng::Director::instance().touchDispatcher().*phase)(id, at);
    });
}

bool steeringKeyFor(SDL_Keycode code, eng::Key& key) {
    switch (code) {
        case SDLK_LEFT:
        case SDLK_a: key = eng::Key::Left; return true;
        case SDLK_RIGHT:
        case SDLK_d: key = eng::Key::Right; return true;
        case SDLK_UP:
        case SDLK_w: key = eng::Key::Up; return true;
        case SDLK_DOWN:
        case SDLK_s: key = eng::Key::Down; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: key = eng::Key::Confirm; return true;
        case SDLK_p: key = eng::Key::Pause; return true;
        case SDLK_c: key = eng::Key::Action; return true;
        default: return false;
    }
}

void queueBack() {
    eng::Director::instance().queueInput([] { eng::Director::instance().keypadDispatcher().dispatchBack(); });
}

}  // namespace

InputMapper::InputMapper(const eng::SdlRenderer& renderer, MenuFocus* focus)
    : renderer_(renderer),
      focus_(focus),
      gamepads_([this](eng::Key key, int device, bool down) { queueKey(key, device, down); }, queueBack) {}

void InputMapper::queueKey(eng::Key key, int device, bool down) {
    MenuFocus* focus = focus_;
    eng::Director::instance().queueInput([key, device, down, focus] {
        eng::KeypadDispatcher& keypad = eng::Director::instance().keypadDispatcher();
        if (!down) {
            keypad.dispatchKeyUp(key, device);
            return;
        }
        if (!keypad.dispatchKeyDown(key, device) && focus) focus->keyDown(key);
    });
}

void InputMapper::keyboardKey(SDL_Keycode code, bool down) {
    eng::Key key;
    if (!steeringKeyFor(code, key)) return;
    // A and Left steer the same way: the key is down while either is held.
    auto heldElsewhere = [&] {
        for (const auto& [other, steered] : keysDown_)
            if (other != code && steered == key) return true;
        return false;
    };
    if (down) {
        if (keysDown_.count(code)) return;
        const bool already = heldElsewhere();
        keysDown_[code] = key;
        if (!already) queueKey(key, eng::kKeyboardDevice, true);
    } else {
        if (!keysDown_.erase(code)) return;
        if (!heldElsewhere()) queueKey(key, eng::kKeyboardDevice, false);
    }
}

void InputMapper::releaseKeyboard() {
    std::map<SDL_Keycode, eng::Key> held;
    held.swap(keysDown_);
    std::map<eng::Key, bool> sent;
    for (const auto& [code, key] : held)
        if (!sent[key]) {
            sent[key] = true;
            queueKey(key, eng::kKeyboardDevice, false);
        }
}

bool InputMapper::handle(const SDL_Event& event) {
    eng::Director& director = eng::Director::instance();
    auto mouseToDesign = [&](int x, int y) {
        eng::Vec2 pixel = renderer_.windowPointToPixel(eng::Vec2(float(x), float(y)));
        return director.convertFrameToDesign(pixel);
    };
    auto fingerToDesign = [&](float nx, float ny) {
        eng::Size px = renderer_.pixelSize();
        return director.convertFrameToDesign(eng::Vec2(nx * px.width, ny * px.height));
    };

    if (gamepads_.handle(event)) return true;
    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                queueTouch(kMouseTouchId, mouseToDesign(event.button.x, event.button.y), &eng::TouchDispatcher::touchBegan);
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
                queueTouch(kMouseTouchId, mouseToDesign(event.motion.x, event.motion.y), &eng::TouchDispatcher::touchMoved);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_ && event.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                queueTouch(kMouseTouchId, mouseToDesign(event.button.x, event.button.y), &eng::TouchDispatcher::touchEnded);
            }
            break;
        case SDL_FINGERDOWN:
            queueTouch(touchIdForFinger(event.tfinger.fingerId), fingerToDesign(event.tfinger.x, event.tfinger.y),
                       &eng::TouchDispatcher::touchBegan);
            break;
        case SDL_FINGERMOTION:
            queueTouch(touchIdForFinger(event.tfinger.fingerId), fingerToDesign(event.tfinger.x, event.tfinger.y),
                       &eng::TouchDispatcher::touchMoved);
            break;
        case SDL_FINGERUP:
            queueTouch(touchIdForFinger(event.tfinger.fingerId), fingerToDesign(event.tfinger.x, event.tfinger.y),
                       &eng::TouchDispatcher::touchEnded);
            break;
        case SDL_TEXTINPUT: {
            std::string text = event.text.text;
            director.queueInput([text] {
                if (eng::EditBox* box = eng::EditBox::activeEditBox()) box->insertText(text);
            });
            break;
        }
        case SDL_KEYDOWN:
            if (eng::EditBox::activeEditBox()) {
                // While a text field is being edited the keyboard types into it.
                SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_BACKSPACE) {
                    director.queueInput([] {
                        if (eng::EditBox* box = eng::EditBox::activeEditBox()) box->deleteBackward();
                    });
                    break;
                }
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
                    director.queueInput([] {
                        if (eng::EditBox* box = eng::EditBox::activeEditBox()) box->finishEditing();
                    });
                    break;
                }
            }
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                event.key.keysym.sym == SDLK_AC_BACK) {
                queueBack();
            } else if (event.key.keysym.sym == SDLK_MENU) {
                director.queueInput([] { eng::Director::instance().keypadDispatcher().dispatchMenu(); });
            } else if (!eng::EditBox::activeEditBox()) {
                // Letters steer only while no text field is being typed into.
                keyboardKey(event.key.keysym.sym, true);
            }
            break;
        case SDL_KEYUP:
            keyboardKey(event.key.keysym.sym, false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A drag that ends outside the window never sends its "up": cancel it.
                mouseDown_ = false;
                director.queueInput([] { eng::Director::instance().touchDispatcher().cancelAllTouches(); });
                releaseKeyboard();
            }
            break;
        default: break;
    }
    return true;
}

}  // namespace host
