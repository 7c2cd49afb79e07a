/*
 * Sorts each SDL event by type and turns it into a closure queued on the Director, so nothing here
 * touches the scene directly. Positions are converted while the event is handled, but the
 * dispatcher or active edit box is looked up only when the closure runs. mouseDown_ links the
 * mouse cases: a press sets it, moves and releases depend on it, and losing focus clears it.
 */
#include "platform/desktop/InputMapper.h"

#include <SDL.h>

#include <string>

#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"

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

}  // namespace

bool InputMapper::handle(const SDL_Event& event) {
    eng::Director& director = eng::Director::instance();
    auto mouseToDesign = [&](int x, int y) {
        eng::Vec2 pixel = renderer_.windowPointToPixel(eng::Vec2(float(x), float(y)));
        return director.convertFrameToDesign(pixel);
    };
    // SDL gives finger positions as fractions of the window, so they are scaled by the pixel size:
    // (0.5, 0.25) on 1280 x 1920 pixels is (640, 480).
    auto fingerToDesign = [&](float nx, float ny) {
        eng::Size px = renderer_.pixelSize();
        return director.convertFrameToDesign(eng::Vec2(nx * px.width, ny * px.height));
    };

    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a finger as a mouse with the id SDL_TOUCH_MOUSEID; skipping
            // those keeps one finger from arriving as two touches.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                queueTouch(kMouseTouchId, mouseToDesign(event.button.x, event.button.y), &eng::TouchDispatcher::touchBegan);
            }
            break;
        case SDL_MOUSEMOTION:
            // Hovering without the button held sends nothing, since no touch has begun.
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
                queueTouch(kMouseTouchId, mouseToDesign(event.motion.x, event.motion.y), &eng::TouchDispatcher::touchMoved);
            break;
        case SDL_MOUSEBUTTONUP:
            // After a focus loss mouseDown_ is already false, so a late release does not end a
            // touch that was cancelled.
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
            // Other keys fall through to the device keys below, so Menu still works during
            // editing, while Backspace and Escape do not also go back.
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
            // This comes after the editing keys, so a held Backspace keeps deleting text but a
            // held back key counts once.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                event.key.keysym.sym == SDLK_AC_BACK) {
                director.queueInput([] { eng::Director::instance().keypadDispatcher().dispatchBack(); });
            } else if (event.key.keysym.sym == SDLK_MENU) {
                director.queueInput([] { eng::Director::instance().keypadDispatcher().dispatchMenu(); });
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A drag that ends outside the window never sends its "up": cancel it.
                mouseDown_ = false;
                director.queueInput([] { eng::Director::instance().touchDispatcher().cancelAllTouches(); });
            }
            break;
        default: break;
    }
    return true;
}

}  // namespace host
