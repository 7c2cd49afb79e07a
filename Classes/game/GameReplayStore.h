// The replays kept in the data folder: every game's replay goes to "replays/", where the newest
// kKeepCount stay; one the player saves is copied to "replays/saved/", which nothing prunes.
// Main thread only; failures are logged and answered as an empty path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GameReplayStore {
  public:
    static constexpr int kKeepCount = 20;

    /// The folder of the kept replays (in the data folder).
    static std::string folder();
    /// Writes `bytes` as the newest replay and drops the oldest past kKeepCount. Answers its path.
    static std::string keep(const std::string& bytes);
    /// The newest kept replay, or "".
    static std::string newest();
    /// A replay on disk: where, whether the player saved it, and when it was written (seconds since 1970).
    struct Entry {
        std::string path;
        bool saved = false;
        int64_t writtenAt = 0;
    };
    /// The saved and the kept replays, newest first (a saved copy of a kept one is listed once, as saved).
    static std::vector<Entry> list();
    /// Copies the newest kept replay to the saved folder; answers the copy's path.
    static std::string saveNewest();
};
