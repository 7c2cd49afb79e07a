// The page-by-page tutorial before the first game. This first version plays the pages of its layout and
// goes to the game on skip or the back key; the page sounds come with the sound work.
#pragma once

#include "Classes/frame/BaseLayer.h"

class TutorialMainLayer : public BaseLayer {
  public:
    static TutorialMainLayer* create();
    const char* className() const override { return "TutorialMainLayer"; }

    void onEnter() override;
    void onBackBtnClicked() override { onBtnSkip(nullptr); }
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref* target,
                                                     const std::string& selectorName) override;
    void onBtnSkip(eng::Ref* sender);

  private:
    bool leaving_ = false;
};
