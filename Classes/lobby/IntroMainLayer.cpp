#include "Classes/lobby/IntroMainLayer.h"

#include "Classes/frame/Constants.h"
#include "Classes/frame/ScreenFlow.h"
#include "engine/base/Random.h"

IntroMainLayer* IntroMainLayer::create() {
    return eng::autoreleased(new IntroMainLayer());
}

int IntroMainLayer::targetPlatform() {
    return Constants::Define::IsAndroid ? kPlatformAndroid : 0;
}

void IntroMainLayer::onEnter() {
    // Every later draw of the 48-bit generator depends on this seed (a fixed --seed run ignores it).
    eng::random::seed48FromTime();
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Intro);
    setVisible(targetPlatform() == kPlatformShowsIntro);
    if (leaving_) return;
    leaving_ = true;
    if (Constants::Define::SkipIntroMovie)
        ScreenFlow::toTitle();
    else
        scheduleOnce([](float) { ScreenFlow::toTitle(); }, 0.1f, "intro_leave");
}
