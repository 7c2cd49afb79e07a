// Plays a recorded game again on the stage: it puts the replay's loadout into the profile and the data
// store before the game scene is built, and before every frame hands the game the inputs that reached it
// at that frame of the recording, through the same entry points the touch dispatcher, the buttons and the
// popups use. The game records itself again as it plays; the check compares that recording with the
// original, hash by hash and figure by figure.
//
// Main thread only. The game data must be loaded (its version is checked against the replay's).
#pragma once

#include <string>

#include "protocol/GameReplay.h"

class gamelayer;

class GameReplayPlayer {
  public:
    /// The outcome of a playback against its recording.
    struct Check {
        bool matches = false;
        int divergedFrame = -1;  // the first frame whose state hash differs, or -1
        std::string why;         // "" when it matches
        protocol::ReplayFigures figures;
        int frames = 0;
    };

    explicit GameReplayPlayer(const protocol::GameReplay& replay);
    ~GameReplayPlayer();

    /// Puts the loadout into MyUserInfo and the data store and sets playback mode. False with `why` when
    /// the replay was made on another game data document than the one loaded.
    bool prepare(std::string* why);
    /// Before a frame: hands `layer` every input recorded for its current frame.
    void beforeFrame(gamelayer& layer);
    /// After a frame: notes the first hash that differs. True once the playback is over (the results
    /// were handed on, the game was left, it ran past the recording or it stopped counting frames).
    bool afterFrame(const gamelayer* layer);
    /// The playback against the recording, once it is over.
    Check check(const gamelayer* layer) const;

  private:
    void apply(gamelayer& layer, const protocol::ReplayEvent& e);

    const protocol::GameReplay& replay_;
    size_t next_ = 0;  // the next input to hand on
    int divergedFrame_ = -1;
    size_t hashesChecked_ = 0;
    int lastFrame_ = -1;
    int stalledSteps_ = 0;  // steps in a row in which the game's frame count did not move
    bool left_ = false;
};
