// The proof behind a game's result: "resultGame" carries the game's replay, and the server believes the
// figures only when the replay, played again by a verifier process, ends with exactly them.
//
// check() runs before the result's own rule and its transaction (a verification takes a good part of a
// second and must not hold the database). It refuses, with Result::unverified and one log line naming the
// account and the first diverging frame, a replay that is missing (unless the server accepts unverified
// results), unreadable, too large or at impossible input rates, made on another game data document, for
// a loadout the account does not own, whose recorded figures are not the claimed ones, or whose playback
// does not reproduce them; a verifier that crashes, hangs or cannot be started refuses too. A refusal
// changes nothing. Safe from any number of request threads.
#pragma once

#include <json/value.h>

#include <functional>
#include <string>

#include "protocol/GameReplay.h"
#include "server/Account.h"
#include "server/GameRules.h"
#include "server/ReplayVerifierPool.h"

namespace devserver {

struct ResultCheckSettings {
    bool acceptUnverified = false;  ///< a result without a replay goes on to the per-game bounds
    VerifierSettings verifier;
};

class ResultVerification {
  public:
    ResultVerification(const GameRules& rules, ResultCheckSettings settings,
                       std::function<void(const std::string&)> log);

    /// Result::ok when the result of "resultGame" (its request data) may go on to its rule for `me`.
    int check(const Json::Value& data, const Account& me);

    /// The bounds a replay is read with, from the game data (the longest game it allows).
    const protocol::ReplayLimits& limits() const { return limits_; }
    const std::string& gameDataVersion() const { return gameDataVersion_; }
    ReplayVerifierPool& pool() { return pool_; }

  private:
    /// "" when the loadout is the account's own, else why not.
    std::string loadoutFault(const protocol::GameReplay& replay, const Account& me) const;
    int refuse(const Account& me, int frame, const std::string& why);

    const GameRules& rules_;
    ResultCheckSettings settings_;
    std::function<void(const std::string&)> log_;
    protocol::ReplayLimits limits_;
    std::string gameDataVersion_;
    ReplayVerifierPool pool_;
};

}  // namespace devserver
