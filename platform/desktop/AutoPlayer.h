// The bot behind --autoplay: it plays whole games headless. Each shot aims at the largest same-colour
// group it can reach, found by running the game's own trajectory over a fan of aims and scoring where each
// would come to rest; a full creature ball is sent at once. Before a game it takes a first start through the guest login and, like the ready
// popup, asks the server for a game and cuts to the loading screen; it declines magic time. Once the
// server has accepted the result it prints the final score, floor and gold, closes the level-up popup
// when one comes, and ends the run after the result popup has counted up and its buttons came alive.
#pragma once

#include <memory>
#include <string>

#include "Classes/server/ServerRequestHandler.h"
#include "engine/base/Geometry.h"

class gamelayer;

namespace host {

class Automation;

class AutoPlayer : public ServerRequestHandler {
  public:
    /// Frames between a settled field and the next shot, so each landing can be seen.
    static constexpr int kShotPause = 12;
    static constexpr int kMaxResultTries = 3;
    /// Frames a level-up popup stays up before the bot closes it, and the result popup after it came alive.
    static constexpr int kPopupLookFrames = 60;
    static constexpr int kResultLookFrames = 180;
    /// Frames after the accepted result within which the result popup must come alive.
    static constexpr int kResultPopupDeadline = 1800;

    /// With `navigate`, the bot also walks from the title to a game (no script does it).
    explicit AutoPlayer(bool navigate);
    ~AutoPlayer() override;

    /// Runs before every frame; answers false once the run should end.
    bool beforeFrame();
    void afterFrame();
    bool finished() const { return done_; }
    /// 0 once a game ended with its result accepted.
    int exitCode() const { return exitCode_; }

    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    /// The aim with the best landing for the current bubble of `layer`; false when no aim comes to rest.
    static bool chooseAim(gamelayer& layer, eng::Vec2& aim, int* groupSize = nullptr);

  private:
    void startGameFromLobby();
    void playGame(gamelayer& layer);
    void report(gamelayer& layer);
    /// After the accepted result: the level-up popup is closed, the result popup watched to its end.
    void followResult(gamelayer& layer);

    std::unique_ptr<Automation> navigation_;
    gamelayer* lastGame_ = nullptr;
    int settledFrames_ = 0;
    int resultTries_ = 0;
    int shots_ = 0;
    bool resultAccepted_ = false;
    int framesSinceAccepted_ = 0;
    int popupFrames_ = 0;
    bool requested_ = false;  // a game was asked for
    bool tutorialMarked_ = false;
    bool done_ = false;
    int exitCode_ = 1;
};

}  // namespace host
