// Keys and controllers on the play field. The key aim stands in for a finger: turning moves an imaginary
// finger held on the field, Confirm lifts it, so aiming, firing and the tutorial's rules are the touch
// path's own and a key shot lands in the slot a touch at the same point would.
#include <algorithm>
#include <cmath>

#include "Classes/data/SettingVal.h"

#include "Classes/frame/BackBtnManager.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/gamelayer.h"

bool gamelayer::keyDown(eng::Key key, int device) {
    // A popup over the game owns the keys, as it owns the back key; the host's menu focus gets them.
    if (BackBtnManager::Inst()->getCurrHandler() != this) return false;
    // With the one-button aim every key but pause and the creature ball fires along the sweep.
    if (oneButtonSpeed_ > 0 && key != eng::Key::Pause && key != eng::Key::Action) {
        fireOneButton();
        return true;
    }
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
    if (oneButtonSpeed_ > 0) {
        updateSweep(dt);
        return;
    }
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

// One-button aim --------------------------------------------------------------------------------------------

eng::Vec2 gamelayer::sweepTarget() const {
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    const eng::Vec2 shooter = shooterPoint();
    return eng::Vec2(shooter.x + GameKeyAim::kReach * std::cos(sweepAngle_ * kDegrees),
                     shooter.y + GameKeyAim::kReach * std::sin(sweepAngle_ * kDegrees));
}

void gamelayer::updateSweep(float dt) {
    // Back and forth between the key aim's limits; the frames alone decide it, so a replay sweeps alike.
    sweepAngle_ += static_cast<float>(sweepDirection_) * sweepRate(oneButtonSpeed_) * dt;
    if (sweepAngle_ < GameKeyAim::kMinAngle) {
        sweepAngle_ = GameKeyAim::kMinAngle;
        sweepDirection_ = 1;
    } else if (sweepAngle_ > GameKeyAim::kMaxAngle) {
        sweepAngle_ = GameKeyAim::kMaxAngle;
        sweepDirection_ = -1;
    }
    const eng::Vec2 target = sweepTarget();
    if (!sweepPointerDown_) {
        // The imaginary finger goes down once a shot can be aimed, so the dots follow the sweep.
        if (!isShotPossible()) return;
        sweepPointerDown_ = true;
        pointerBegan(target);
    } else {
        pointerMoved(target, 0);
    }
}

void gamelayer::setOneButtonAim(int speed) {
    oneButtonSpeed_ = tutorialGame_ ? 0 : std::clamp(speed, 0, SettingVal::kOneButtonFastest);
    replay_.loadout().oneButtonSpeed = oneButtonSpeed_;
}

void gamelayer::fireOneButton() {
    if (oneButtonSpeed_ <= 0 || !isShotPossible()) return;
    oneButtonFireAt(sweepTarget());
}

void gamelayer::oneButtonFireAt(const eng::Vec2& at) {
    // Recorded at the point itself: the shot is the sweep's, whatever key or tap asked for it.
    replay_.record(protocol::ReplayInput::OneButtonFire, at.x, at.y);
    if (!sweepPointerDown_) pointerBegan(at);
    sweepPointerDown_ = false;
    pointerEnded(at);
}
