// The intro screen that starts the game: it seeds the 48-bit generator from the clock and leads on to the
// title. The build plays no intro movie, so the layer stays hidden on the phone's platform.
#pragma once

#include "Classes/frame/BaseLayer.h"

class IntroMainLayer : public BaseLayer {
  public:
    /// The engine's target-platform codes the intro tells apart.
    static constexpr int kPlatformAndroid = 3;
    static constexpr int kPlatformShowsIntro = 7;

    static IntroMainLayer* create();
    const char* className() const override { return "IntroMainLayer"; }

    void onEnter() override;
    /// The platform this build reports.
    static int targetPlatform();

  private:
    bool leaving_ = false;
};
