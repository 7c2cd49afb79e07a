// The lobby. This first version shows the player's balances, today's mission and the time left in the
// season, and opens the game-ready popup to start a game; the leaderboard, the options and the dialog
// flow come with the lobby work.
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
    /// The ready popup closed with `code`; nothing to do yet.
    void onDlgReady(int code);
    void onBtnSetting(eng::Ref* sender);

    /// Refreshes the embedded top bar (balances, level) and mission bar.
    void refreshMyInfo();
    /// The season countdown: days, hours and minutes to the weekly score reset.
    void updateNextScoreDay();

  private:
    bool leaving_ = false;
};
