/*
 * Times the page sounds against the layout's animation and leaves for the game once. Entry resets
 * the clock and flags, each update adds the frame time and plays the sounds that are due, and the
 * skip button and the back key share one exit.
 */
#include "Classes/lobby/TutorialMainLayer.h"

#include "Classes/frame/Constants.h"
#include "Classes/frame/FrameTick.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/ScreenFlow.h"

TutorialMainLayer* TutorialMainLayer::create() {
    return eng::autoreleased(new TutorialMainLayer());
}

void TutorialMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Tutorial);
    elapsed_ = 0;
    for (bool& page : pages_) page = false;
    leaving_ = false;
}

void TutorialMainLayer::update(float dt) {
    BaseLayer::update(dt);
    elapsed_ += dt;
    for (int i = 0; i < 3; ++i) {
        // The comparison is strict, so the page at 0.0 sounds at the first update with a positive
        // dt, not on entry.
        if (pages_[i] || elapsed_ <= kPageTimes[i]) continue;
        pages_[i] = true;
        frame_tick::playEffect(kPageSound);
    }
}

std::function<void(eng::Ref*)> TutorialMainLayer::onResolveSelector(eng::Ref* target,
                                                                    const std::string& name) {
    if (name == layout_contract::tutorial::onBtnSkip) return [this](eng::Ref* sender) { onBtnSkip(sender); };
    return BaseLayer::onResolveSelector(target, name);
}

void TutorialMainLayer::onBtnSkip(eng::Ref*) {
    // A second tap or back key during the change of screen must not start the change again.
    if (leaving_) return;
    leaving_ = true;
    ScreenFlow::toGameFromTutorial();
}
