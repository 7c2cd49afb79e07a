// The loading screen between the lobby and a game. This first version shows the loading layout for the
// tip time and then cuts to the game; choosing and showing a tip comes with the loading-screen work.
#pragma once

#include "Classes/frame/BaseLayer.h"

class GameLoadingLayer : public BaseLayer {
  public:
    static constexpr float kTipSeconds = 3.0f;

    static GameLoadingLayer* create();
    const char* className() const override { return "GameLoadingLayer"; }
    void onEnter() override;
    void onExit() override;
};
