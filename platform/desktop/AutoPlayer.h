// The bot behind --autoplay: it plays a new player's whole first session headless, as a player would,
// with real taps. Between games it follows the tutorial: wherever the pointing hand shows, it taps where
// the hand points; otherwise it logs in as a guest, turns the tutorial pages, answers notices, declines
// offers and starts the next game from the lobby through the ready popup. In a game each shot aims at the
// largest same-colour group it can reach, found by running the game's own trajectory over a fan of aims
// and scoring where each would come to rest; a full creature ball is sent at once and magic time is
// declined. The run ends, with exit code 0, once the result popup of a game started after the tutorial
// has counted up and its buttons came alive; it fails when nothing happens on the stage for too long.
// Every failed server answer spaces out what the bot does next (RetryBackoff: 1 s, doubling up to 30 s),
// so a login or a result it tries again never floods a server that is down; after six failures in a row
// it gives up with exit code 1.
#pragma once

#include <deque>
#include <string>

#include "Classes/server/RetryBackoff.h"
#include "Classes/server/ServerRequestHandler.h"
#include "engine/base/Geometry.h"

class gamelayer;

namespace eng {
class Node;
}

namespace host {

class AutoPlayer : public ServerRequestHandler {
  public:
    /// Frames between a settled field and the next shot, so each landing can be seen.
    static constexpr int kShotPause = 12;
    static constexpr int kMaxResultTries = 3;
    /// Frames a screen stays as it is before the bot acts on it, so each step can be seen.
    static constexpr int kLookFrames = 45;
    /// Frames the last result popup stays up after its buttons came alive.
    static constexpr int kResultLookFrames = 180;
    /// Frames without anything the bot can do before it gives up.
    static constexpr int kStuckFrames = 3600;
    /// The tutorial step once the guided visits are over: games started from here end the run.
    static constexpr int kTutorialDone = 4;

    AutoPlayer();
    ~AutoPlayer() override;

    /// Runs before every frame; answers false once the run should end.
    bool beforeFrame();
    bool finished() const { return done_; }
    /// 0 once the session ended in the result popup of a game started after the tutorial.
    int exitCode() const { return exitCode_; }

    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    /// The aim with the best landing for the current bubble of `layer`; false when no aim comes to rest.
    static bool chooseAim(gamelayer& layer, eng::Vec2& aim, int* groupSize = nullptr);

  private:
    void playGame(gamelayer& layer);
    /// One step outside the play: follows the hand, answers the topmost popup or moves on from a screen.
    /// Answers whether it did something.
    bool walkMenus();
    bool answerPopup(eng::Node* popup);
    bool moveOnFromScreen();
    bool press(eng::Node* root, const char* selector);
    /// Queues a press and release at `at` (world space).
    void tap(const eng::Vec2& at);
    void stop(int code, const std::string& why);
    void report(gamelayer& layer);

    gamelayer* game_ = nullptr;  // the game on the stage (not owned), null between games
    bool finalGame_ = false;     // the game on the stage was started after the tutorial
    eng::Node* lastTopmost_ = nullptr;
    int quietFrames_ = 0;  // frames since the topmost screen changed or the bot acted
    int idleFrames_ = 0;   // frames since the bot last found something to do
    int settledFrames_ = 0;
    int resultTries_ = 0;
    RetryBackoff backoff_;  // spaces out the bot's next step after failed server answers
    int shots_ = 0;
    struct Touch {
        enum Phase { Began, Moved, Ended } phase;
        eng::Vec2 at;  // world space
    };
    std::deque<Touch> touches_;  // queued, one a frame
    bool done_ = false;
    int exitCode_ = 1;
};

}  // namespace host
