// A bounded pool of verifier processes: each replay is written to a private temporary file and played
// by the host binary (`bubbleclimb --replay FILE --verify --game-data DOC`, started with posix_spawn and
// a fixed argument list, never through a shell), which answers on its standard output.
//
// At most `workers` verifiers run at once (by default half the cores, at least one); at most
// `queueLimit` callers wait for a slot, later ones are answered Busy at once; with `maxHolders`, running
// and waiting callers together never pass it. A verifier that runs past
// `timeLimitSeconds` is killed. Only an exit code 0 with "verify: ok" counts as Matched: a crash, a hang,
// a missing binary or an unreadable answer is never a match.
//
// verify() blocks the calling thread (a request worker) and is safe from any number of threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace devserver {

struct VerifierSettings {
    std::string binary;        ///< the host executable; empty: no verifier (every replay is Unavailable)
    std::string gameDataFile;  ///< the game data document the server decides by
    std::string tempDir;       ///< where the private replay files go (default: the system's temp folder)
    int workers = 0;           ///< 0: half the cores, at least one
    double timeLimitSeconds = 20;
    int queueLimit = 64;
    /// 0: no cap; else callers held at most, running and waiting together, so that verifications never
    /// hold more than this many of the request workers (the server sets half of them).
    int maxHolders = 0;
};

struct VerifierVerdict {
    enum class Status { Matched, Mismatched, Refused, TimedOut, Crashed, Busy, Unavailable };
    Status status = Status::Unavailable;
    int divergedFrame = -1;  ///< the first frame that differs, when the verifier named one
    std::string detail;      ///< the verifier's reason, or what went wrong around it
};

const char* verdictName(VerifierVerdict::Status status);

class ReplayVerifierPool {
  public:
    explicit ReplayVerifierPool(VerifierSettings settings);

    /// Plays `replayBytes` (a compressed replay) in a verifier process and answers how it went.
    VerifierVerdict verify(const std::string& replayBytes);

    int workers() const { return workers_; }
    const VerifierSettings& settings() const { return settings_; }

  private:
    VerifierVerdict run(const std::string& replayBytes);

    VerifierSettings settings_;
    int workers_;
    int queueLimit_;
    std::mutex mutex_;
    std::condition_variable slotFree_;
    int running_ = 0;
    int waiting_ = 0;
};

}  // namespace devserver
