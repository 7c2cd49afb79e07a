// The loading screen between the lobby and a game, the root of "ui/gameready/ui_gameloading_z.ccbi": it
// shows one tip of the catalogue, picked at random, for three seconds and then cuts to the game. A tip
// with its own layout replaces the tip panel; a plain tip shows its text, its type picture and a picture
// of one of the player's equipped creatures.
#pragma once

#include <string>

#include "Classes/frame/BaseLayer.h"

struct TipInfo;

class GameLoadingLayer : public BaseLayer {
  public:
    static constexpr float kTipSeconds = 3.0f;
    static constexpr float kDevTipSeconds = 0.001f;
    static constexpr int kTipTextTag = 301;
    static constexpr const char* kNoLayout = "no";
    static constexpr const char* kDefaultCreature = "Creature_Uid01";
    static constexpr const char* kDoneKey = "GameLoadingLayer.done";

    static GameLoadingLayer* create();
    const char* className() const override { return "GameLoadingLayer"; }
    void onEnter() override;
    void onExit() override;

    /// Shows `tip` on the screen (the random pick calls this).
    void showTip(const TipInfo& tip);
    /// Replaces the scene with the game.
    void moveToNextScene();
    /// The index of the tip shown; -1 when the catalogue has none.
    int shownTip() const { return shownTip_; }
    /// The layout node of a tip that brings its own, or null.
    eng::Node* tipLayout() const { return tipLayout_; }

  private:
    std::string creatureFrameName() const;

    int shownTip_ = -1;
    eng::Node* tipLayout_ = nullptr;
};
