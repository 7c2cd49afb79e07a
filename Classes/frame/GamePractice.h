// Practice: games played without the server. No cookie is spent, nothing is sent and nothing is earned;
// the game runs like any other (its replay is kept) and its result says it was practice. Either the timed
// game or one without a time limit, which ends when the field reaches the launcher's line or the player
// leaves. The choice holds from begin() until end(), across the loading screen, the game and its result
// (a practice started from the title, before any login, goes back to the title). Main thread only.
#pragma once

namespace game_practice {

struct Options {
    bool untimed = false;    ///< "No time limit": the clock stands still
    bool fromTitle = false;  ///< started from the title when no server answered
};

/// Where the practice popup is opened from: the title (before any login) or the lobby.
void setOfferedFromTitle(bool fromTitle);
bool offeredFromTitle();

/// Marks the games from now on as practice.
void begin(const Options& options);
/// Back to games with the server.
void end();
bool active();
bool untimed();
bool fromTitle();

}  // namespace game_practice
