#include "Classes/frame/PopupMotion.h"

#include <algorithm>

#include "Classes/frame/DialogBase.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/Director.h"

namespace popup_motion {
namespace {

// Draws a popup that has already left the screen while its own opacity falls to 0, then removes itself.
// The popup is held outside the tree, so no walk of the screen meets it and nothing of it reacts.
class ClosingPopupPicture : public eng::Node {
  public:
    ClosingPopupPicture(DialogBaseAdapter* adapter, eng::Node* dialog)
        : adapter_(adapter),
          dialog_(dialog),
          dialogScale_(dialog ? dialog->getScale() : 1.0f),
          dim_(adapter->getOpacity()) {}
    const char* className() const override { return "ClosingPopupPicture"; }

    void visit(eng::Renderer& renderer, const eng::VisitState& state) override {
        if (!isVisible() || !adapter_) return;
        const float left = getOpacity() / 255.0f;  // 1 when the exit starts, 0 at its end
        if (dialog_) dialog_->setScale(dialogScale_ * (kExitScale + (1 - kExitScale) * left));
        adapter_->setOpacity(static_cast<uint8_t>(dim_ * left));
        // The parent's state: the adapter keeps the place it had there.
        eng::VisitState faded = state;
        faded.parentOpacity = static_cast<uint8_t>(state.parentOpacity * left);
        adapter_->visit(renderer, faded);
    }

  private:
    eng::RefPtr<DialogBaseAdapter> adapter_;
    eng::RefPtr<eng::Node> dialog_;
    float dialogScale_;
    uint8_t dim_;
};

// While the director is paused (the game's pause) actions do not run: a popup shown or closed then
// simply appears or goes, or it would stay invisible.
bool motionRuns() {
    return eng::Director::exists() && !eng::Director::instance().isPaused();
}

}  // namespace

void playEnter(DialogBaseAdapter* adapter, eng::Node* dialog, unsigned char dimOpacity) {
    if (!motionRuns()) return;
    adapter->setOpacity(0);
    adapter->runAction(eng::FadeTo::create(kEnterFadeSeconds, dimOpacity));
    if (!dialog) return;
    dialog->setScale(kEnterScale);
    dialog->setOpacity(0);
    dialog->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kEnterSeconds, 1.0f)));
    dialog->runAction(eng::FadeIn::create(kEnterFadeSeconds));
}

void playExit(eng::Node* parent, DialogBaseAdapter* adapter, eng::Node* dialog, int z) {
    if (!parent || !parent->isRunning() || !adapter || !motionRuns()) return;
    auto* picture = eng::autoreleased(new ClosingPopupPicture(adapter, dialog));
    parent->addChild(picture, z);
    picture->runAction(eng::Sequence::create(
        {eng::EaseIn::create(eng::FadeOut::create(kExitSeconds), 2), eng::RemoveSelf::create()}));
}

}  // namespace popup_motion
