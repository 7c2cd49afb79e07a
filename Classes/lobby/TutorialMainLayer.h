// The page-by-page tutorial before the first game. The layout's animation turns the pages; the layer
// plays the page sound at each turn, marks the page shown with its dots, turns to the next page at once
// on Next (the last page's Next starts the game), and goes to the game on skip or the back key.
#pragma once

#include "Classes/frame/BaseLayer.h"

class TutorialMainLayer : public BaseLayer {
  public:
    static constexpr const char* kPageSound = "sound/5_page_02.mp3";
    /// The page turns of the layout's animation, in seconds after entry.
    static constexpr float kPageTimes[3] = {0.0f, 1.5f, 3.2f};
    static constexpr eng::Color3B kDotShown{255, 154, 46};
    static constexpr eng::Color3B kDotOther{214, 196, 160};

    static TutorialMainLayer* create();
    const char* className() const override { return "TutorialMainLayer"; }

    void onEnter() override;
    void update(float dt) override;
    void onBackBtnClicked() override { onBtnSkip(nullptr); }
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref* target,
                                                     const std::string& selectorName) override;
    void onBtnSkip(eng::Ref* sender);
    /// The next page now, its sound with it; on the last page the game.
    void onBtnNext(eng::Ref* sender);
    /// The page shown: 1 to 3.
    int currentPage() const { return pagesTurned() > 0 ? pagesTurned() : 1; }

    float getElapsed() const { return elapsed_; }
    /// How many page sounds played since entry.
    int pagesTurned() const { return pages_[0] + pages_[1] + pages_[2]; }

  private:
    void showPage();

    float elapsed_ = 0;
    bool pages_[3] = {false, false, false};
    bool leaving_ = false;
};
