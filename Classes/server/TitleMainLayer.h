// The title screen. This first version shows the title layout, asks before leaving on the back key and
// goes on to the lobby when a login button is tapped; the patch check, preloading, game data and the
// login sequence come with the login work.
#pragma once

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/MsgBoxHandler.h"

class TitleMainLayer : public BaseLayer, public KwGameMsgBoxHandler {
  public:
    /// The tag of the exit question.
    static constexpr int kTagExitGame = 1;

    static TitleMainLayer* create();
    const char* className() const override { return "TitleMainLayer"; }

    void onEnter() override;
    void onBackBtnClicked() override;
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref* target,
                                                     const std::string& selectorName) override;
    void onKwGameMsgBoxResult(int tag, int button) override;

    void onBtnGuestLogin(eng::Ref* sender);
    void onBtnFacebookLogin(eng::Ref* sender);

  private:
    /// One switch per visit: a second tap while the fade runs changes nothing.
    bool leaving_ = false;
};
