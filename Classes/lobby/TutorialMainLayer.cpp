#include "Classes/lobby/TutorialMainLayer.h"

#include "Classes/frame/Constants.h"
#include "Classes/frame/FrameTick.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/ScreenFlow.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Label.h"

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
        if (pages_[i] || elapsed_ <= kPageTimes[i]) continue;
        pages_[i] = true;
        frame_tick::playEffect(kPageSound);
        showPage();
    }
}

void TutorialMainLayer::showPage() {
    namespace L = layout_contract::tutorial;
    const char* dots[] = {L::mPageDot1, L::mPageDot2, L::mPageDot3};
    for (int i = 0; i < 3; ++i)
        if (eng::Node* dot = getMemberNode(dots[i])) {
            const bool shown = i + 1 == currentPage();
            dot->setColor(shown ? kDotShown : kDotOther);
            dot->setScale(shown ? 1.0f : 0.75f);
        }
    if (auto* next = dynamic_cast<eng::Label*>(getMemberNode(L::mLblNext)))
        next->setTextKey(currentPage() == 3 ? "str_tutorial_start" : "str_tutorial_next");
}

void TutorialMainLayer::onBtnNext(eng::Ref* sender) {
    const int page = pagesTurned();
    if (page >= 3) {
        onBtnSkip(sender);
        return;
    }
    // Jump the page animation and the page clock together to just past the next turn.
    const float ahead = kPageTimes[page] + 0.01f - elapsed_;
    if (ahead <= 0) return;  // the turn is due this frame anyway
    if (auto* timelines = dynamic_cast<eng::TimelineManager*>(getUserObject())) timelines->step(ahead);
    elapsed_ += ahead;
    update(0);
}

std::function<void(eng::Ref*)> TutorialMainLayer::onResolveSelector(eng::Ref* target,
                                                                    const std::string& name) {
    if (name == layout_contract::tutorial::onBtnSkip) return [this](eng::Ref* sender) { onBtnSkip(sender); };
    if (name == layout_contract::tutorial::onBtnNext) return [this](eng::Ref* sender) { onBtnNext(sender); };
    return BaseLayer::onResolveSelector(target, name);
}

void TutorialMainLayer::onBtnSkip(eng::Ref*) {
    // A second tap or back key during the change of screen must not start the change again.
    if (leaving_) return;
    leaving_ = true;
    ScreenFlow::toGameFromTutorial();
}
