// Keys and controllers on the play field. The key aim stands in for a finger: turning moves an imaginary
// finger held on the field, Confirm lifts it, so aiming, firing and the tutorial's rules are the touch
// path's own and a key shot lands in the slot a touch at the same point would.
#include "Classes/frame/BackBtnManager.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/gamelayer.h"

bool gamelayer::keyDown(eng::Key key, int device) {
    // A popup over the game owns the keys, as it owns the back key; the host's menu focus gets them.
    if (BackBtnManager::Inst()->getCurrHandler() != this) return false;
    switch (key) {
        case eng::Key::Left:
        case eng::Key::Right:
            keyAim_.press(key, device);
            keyAimUsed_ = true;
            return true;
        case eng::Key::Up:
        case eng::Key::Down:
            return true;
        case eng::Key::Confirm:
            fireByKey();
            return true;
        case eng::Key::Pause:
            onBackBtnClicked();
            return true;
        case eng::Key::Action:
            onBtnCreatureBallFire(nullptr);
            return true;
    }
    return false;
}

void gamelayer::keyUp(eng::Key key, int device) {
    // Heard even under a popup, so a key let go there does not stay held.
    keyAim_.release(key, device);
}

void gamelayer::updateKeyAim(float dt) {
    const bool turned = keyAim_.update(dt);
    if (!keyAimUsed_) return;
    const eng::Vec2 target = keyAimTarget();
    if (!keyPointerDown_) {
        // Put the finger down once a shot can be aimed, so the dots show at the kept angle.
        if (!isShotPossible()) return;
        keyPointerDown_ = true;
        keyPointer(protocol::ReplayInput::KeyAimBegan, target);
    } else if (turned) {
        // Every turn is followed, however small: a key has no jitter to filter out.
        keyPointer(protocol::ReplayInput::KeyAimMoved, target);
    }
}

void gamelayer::fireByKey() {
    keyAimUsed_ = true;
    const eng::Vec2 target = keyAimTarget();
    if (!keyPointerDown_) keyPointer(protocol::ReplayInput::KeyAimBegan, target);
    keyPointerDown_ = false;
    keyPointer(protocol::ReplayInput::KeyAimEnded, target);
}

void gamelayer::keyPointer(protocol::ReplayInput kind, const eng::Vec2& at) {
    // Recorded as the key aim's own input: a replay must follow every turn (no jitter filter) at the
    // exact point, which a touch's record in screen points would not give.
    replay_.record(kind, at.x, at.y);
    switch (kind) {
        case protocol::ReplayInput::KeyAimBegan: pointerBegan(at); break;
        case protocol::ReplayInput::KeyAimMoved: pointerMoved(at, 0); break;
        case protocol::ReplayInput::KeyAimEnded: pointerEnded(at); break;
        default: break;
    }
}
