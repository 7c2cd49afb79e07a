// Friends of the local social sandbox become accounts, so the leaderboard has rows and gifts have
// somewhere to go. The file is the social kit's sandbox (resources/sandbox/friends.json):
//   {"friends": [{"id": "...", "name": "...", "installed": true,
//                 "game": {"exp": 0, "topScore": 0, "topFloor": 0, "selectedChar": "char_01",
//                          "gameMsg": "..."}}]}
// Friends with "installed" false are skipped; "game" is optional (the server reads it, the kit ignores
// it). An account that exists already is left as it is. Seeded accounts have no keys until their user
// registers.
//
// The file's "requests" are gifts from those friends to its "me":
//   {"me": {"id": "..."}, "requests": [{"id": "...", "from": "<friend id>", "type": 0, "data": {...}}]}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/GameRules.h"
#include "server/Storage.h"

namespace devserver {

/// Number of accounts created, or -1 (with `error`) when the file is unreadable or storage fails.
int seedSandboxFriends(const std::string& file, const GameRules& rules, Storage& storage, int64_t now,
                       std::string* error);

/// The cookie gifts of the same file's "requests" (type 0, the default) from its installed friends to its
/// "me". Registration puts each into the player's account once, so the gifts the kit shows on a fresh
/// install are gifts the server can credit. Empty when the file is unreadable.
std::vector<GameRules::SandboxGift> readSandboxGifts(const std::string& file);

/// The same file's "me" and its friends, split by whether they have the game: who may send each other
/// cookies for a reward, and whom the player may invite. Empty when the file is unreadable.
GameRules::SandboxFriends readSandboxFriends(const std::string& file);

}  // namespace devserver
