// The lobby. This first version shows the lobby layout, opens the options popup and starts a game
// through the loading screen; the leaderboard, balances and the dialog flow come with the lobby work.
#pragma once

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/MsgBoxHandler.h"

class LobbyMainLayer : public BaseLayer, public KwGameMsgBoxHandler {
  public:
    static constexpr int kTagExitGame = 1;

    static LobbyMainLayer* create();
    const char* className() const override { return "LobbyMainLayer"; }

    void onEnter() override;
    void onBackBtnClicked() override;
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref* target,
                                                     const std::string& selectorName) override;
    void onKwGameMsgBoxResult(int tag, int button) override;

    void onBtnReady(eng::Ref* sender);
    void onBtnSetting(eng::Ref* sender);

  private:
    bool leaving_ = false;
};
