// The recording of one game: its seed, the game data version, the player's loadout, every input that
// reached the game stamped with the game frame it arrived in, a state hash every few frames and the
// figures it ended with. The game layer owns one and feeds it; a played-back game records itself again
// through the same calls, so a playback is checked by comparing the two recordings.
//
// Main thread only. A game that is being played back (setPlayback) takes the replay's seed, keeps no
// file and sends nothing to the server.
#pragma once

#include <cstdint>
#include <string>

#include "protocol/GameReplay.h"

class GameReplayRecorder {
  public:
    /// The argument of a Resume input: the pause popup's answer.
    static constexpr int kPlayOn = 0;
    static constexpr int kLeftGame = 1;
    /// The argument of a MagicTime input: the offer declined, or the extra seconds started.
    static constexpr int kMagicTimeDeclined = 0;
    static constexpr int kMagicTimeStarted = 1;

    /// While set, the next games are playbacks of `replay` (not owned; null ends playback mode).
    static void setPlayback(const protocol::GameReplay* replay);
    static const protocol::GameReplay* playback();

    /// Starts a new recording: takes the seed and nonce the server dealt (DealtGame), or the playback's,
    /// or draws a seed, and restarts the random generators from it, so that everything the game draws
    /// follows from the seed.
    void start(const std::string& gameDataVersion, const protocol::ReplayLoadout& loadout);
    bool started() const { return started_; }
    protocol::ReplayLoadout& loadout() { return replay_.loadout; }

    /// One input, stamped with the current frame.
    void record(protocol::ReplayInput kind, float x = 0, float y = 0, int arg = 0);
    void recordFriendCreature(const protocol::ReplayCreature& creature);
    /// Ends one game frame; answers true when a state hash is due for the frame that just ended.
    bool endFrame();
    void addHash(uint32_t hash) { replay_.hashes.push_back(hash); }
    /// The game handed on its results.
    void finish(const protocol::ReplayFigures& figures);

    /// Frames ended so far.
    int frame() const { return replay_.frames; }
    bool finished() const { return replay_.ended; }
    const protocol::GameReplay& replay() const { return replay_; }

  private:
    protocol::GameReplay replay_;
    bool started_ = false;
};
