// The proof behind a game's result: "resultGame" carries the game's replay, and the server believes the
// figures only when the replay, played again by a verifier process, ends with exactly them.
//
// check() runs before the result's own rule and its transaction (a verification takes a good part of a
// second and must not hold the database). The cheap checks come first, in order of cost: the result must
// name (gameNonce) a game the server opened for this account and that is still open, and the replay
// member must fit its size bound, before a byte of it is decoded; then the replay is read (its reader
// counts values before building anything), and must carry that game's nonce and seed, the game data
// version, the claimed figures, and the loadout the server recorded when it opened the game (items
// paid, character, fruit, experience, creatures, bonus stage or not, no more magic time than was sold).
// Only then is it played, one verification per account at a time: a second result of an account whose
// replay is being read or played answers Result::busy at once.
//
// It refuses, with Result::unverified and one log line naming the account and the first diverging frame,
// a replay that is missing (unless the server accepts unverified results), of no open game, unreadable,
// too large or at impossible input rates, made on another game data document, for another loadout, whose
// recorded figures are not the claimed ones, or whose playback does not reproduce them; a verifier that
// crashes, hangs or cannot be started refuses too. A refusal changes nothing here; one made after the
// replay of an open game was decoded is reported so that the caller closes that game. Safe from any number of
// request threads.
#pragma once

#include <json/value.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "protocol/GameReplay.h"
#include "server/Account.h"
#include "server/GameRules.h"
#include "server/OpenGames.h"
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
    /// `spent` is set when the replay of an open game was decoded and refused: the caller then closes
    /// that game, so each costly refusal costs the game it names.
    int check(const Json::Value& data, const Account& me, bool* spent = nullptr);

    /// The bounds a replay is read with, from the game data (the longest game it allows).
    const protocol::ReplayLimits& limits() const { return limits_; }
    const std::string& gameDataVersion() const { return gameDataVersion_; }
    ReplayVerifierPool& pool() { return pool_; }

  private:
    /// "" when the replay's loadout is the one the server recorded for `game`, else why not.
    std::string loadoutFault(const protocol::GameReplay& replay, const OpenGame& game) const;
    int refuse(const Account& me, int frame, const std::string& why);
    /// Marks `account` as having a verification in flight; false when it has one already.
    bool enter(int64_t account);
    void leave(int64_t account);

    const GameRules& rules_;
    ResultCheckSettings settings_;
    std::function<void(const std::string&)> log_;
    protocol::ReplayLimits limits_;
    std::string gameDataVersion_;
    ReplayVerifierPool pool_;
    std::mutex inFlightMutex_;
    std::set<int64_t> inFlight_;  // accounts whose replay is being read or played
};

}  // namespace devserver
