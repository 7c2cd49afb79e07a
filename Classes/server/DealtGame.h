// The game the server dealt: "readyGame" (and the tutorial's last step) may answer the seed the next
// game plays and the nonce that names it, and the next game that starts takes them, so its replay is
// the proof of that game alone. A server that deals nothing leaves the game to draw its own seed.
//
// Main thread only (server responses and game start both run there).
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

class DealtGame {
  public:
    /// Keeps the deal of a response's data when it carries one ("seed" and "gameNonce"); a new deal
    /// replaces one no game took.
    static void takeFromResponse(const Json::Value& data);
    /// Hands the waiting deal to a game that starts now; false (nothing changed) when none waits.
    static bool take(uint32_t* seed, std::string* nonce);
    static void clear();
};
