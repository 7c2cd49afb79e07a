// A recorded game: what the game needs to run again exactly (the seed, the game data version, the
// player's loadout) and every input that reached it, each at the game frame it arrived in, plus a hash of
// the game state every kHashEvery frames and the figures the game ended with.
//
// On disk and on the wire a replay is our compact JSON, zlib-compressed; inside a request it travels as
// base64 text. Reading is the only place outside bytes enter: readGameReplay checks every member's type
// and every count against ReplayLimits and answers a readable reason on the first fault; it never throws
// and leaves `out` unspecified on failure. Pure functions, safe on any thread.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace protocol {

/// The format this build writes and reads. 2: the frame of a landing runs the whole game update (the
/// clock, coins, waves, fruits and the fever start), so a format-1 game does not play alike.
inline constexpr int kReplayFormat = 2;
/// Frames between two state hashes.
inline constexpr int kReplayHashEvery = 60;

/// What reaches the game, by kind.
enum class ReplayInput : int {
    TouchBegan = 1,  // x, y: the touch in screen points
    TouchMoved = 2,
    TouchEnded = 3,
    TouchCancelled = 4,
    CreatureBall = 5,  // the creature ball's button
    Pause = 6,         // the pause button or the back key
    Resume = 7,        // arg: the pause popup's answer (1 leaves the game)
    Background = 8,
    Foreground = 9,
    MagicTime = 10,       // arg: 1 the ten extra seconds start, 0 declined
    FriendCreature = 11,  // the friendship popup's choice; creature empty for none
    // The keyboard's or a controller's aim: x, y the imaginary finger it holds, in bubble-layer points.
    KeyAimBegan = 12,
    KeyAimMoved = 13,
    KeyAimEnded = 14,
    // The one-button aim's fire: x, y the point the sweep named, in bubble-layer points.
    OneButtonFire = 15
};

struct ReplayCreature {
    std::string id;
    int level = 0;
    int damage = 0;
    bool operator==(const ReplayCreature& o) const {
        return id == o.id && level == o.level && damage == o.damage;
    }
};

struct ReplayEvent {
    int frame = 0;
    ReplayInput kind = ReplayInput::TouchBegan;
    float x = 0, y = 0;
    int arg = 0;
    ReplayCreature creature;  // FriendCreature only
};

/// The player's state the game reads when it starts.
struct ReplayLoadout {
    int tutorialStep = 0;
    std::string character;
    int fruitLevel = 1;
    int64_t exp = 0;
    int64_t topScore = 0;
    int64_t topFloor = 0;
    std::vector<ReplayCreature> creatures;  // equipped, in slot order
    std::vector<std::string> items;         // checked item keys
    bool bonusStage = false;
    /// 0 a game with the server; 1 a timed practice, 2 a practice without a time limit (never sent).
    int practice = 0;
    /// The one-button aim's sweep speed, 1 to 5; 0 when the player aims by touch or keys.
    int oneButtonSpeed = 0;
};

/// The figures of an ended game, as the game hands them to the server.
struct ReplayFigures {
    int64_t score = 0;
    int64_t bonusScore = 0;
    int64_t gold = 0;
    int64_t exp = 0;
    int64_t floor = 0;
    int64_t soul = 0;
    bool operator==(const ReplayFigures& o) const {
        return score == o.score && bonusScore == o.bonusScore && gold == o.gold && exp == o.exp &&
               floor == o.floor && soul == o.soul;
    }
    bool operator!=(const ReplayFigures& o) const { return !(*this == o); }
};

struct GameReplay {
    int format = kReplayFormat;
    uint32_t seed = 0;
    std::string nonce;  // the server's name of the game it opened; empty for a game it did not deal
    std::string gameDataVersion;
    ReplayLoadout loadout;
    std::vector<ReplayEvent> events;  // in the order they reached the game
    std::vector<uint32_t> hashes;     // hashes[i]: the state after (i + 1) * kReplayHashEvery frames
    int frames = 0;                   // game frames until the results were handed on
    bool ended = false;               // false: the game was left before its results
    ReplayFigures figures;
};

/// Bounds a reader holds a replay to. The defaults fit the longest game the shipped game data allows
/// with a wide margin; a server derives tighter ones from its own game data.
struct ReplayLimits {
    size_t maxCompressedBytes = 256 * 1024;
    size_t maxJsonBytes = 1024 * 1024;
    int maxFrames = 60 * 60 * 10;   // ten minutes of play
    int maxEvents = 30000;          // in all: a busy finger sends a few thousand in a game
    int maxEventsPerFrame = 24;     // a 1000 Hz mouse reports about 17 moves a frame
    int maxEventsPerSecond = 1000;  // over any whole second of frames
};

/// The replay as its JSON tree.
Json::Value gameReplayToJson(const GameReplay& replay);
/// The compressed bytes of `replay`; false only when compression fails.
bool writeGameReplay(const GameReplay& replay, std::string* bytes);
/// Reads compressed bytes. False with `error` set on any fault (truncated, too large, wrong format,
/// wrong types, members it does not know, more values than the limits allow, events out of order or at
/// impossible rates, hashes that do not fit the frames). The inflated text is counted before any tree
/// is built, so a small replay that inflates to a flood of values costs a scan, not memory.
bool readGameReplay(const std::string& bytes, GameReplay* out, std::string* error,
                    const ReplayLimits& limits = ReplayLimits());
/// Reads the JSON tree (what readGameReplay does after inflating).
bool gameReplayFromJson(const Json::Value& root, GameReplay* out, std::string* error,
                        const ReplayLimits& limits = ReplayLimits());

/// The version of a game data document: a hash of its compact JSON text without the "string" section, as
/// 16 hex digits. The client, the server and the verifier compute it alike from the parsed document; the
/// texts are left out because they decide nothing in a game and each client is given only its languages'.
std::string gameDataVersionOf(const Json::Value& document);

}  // namespace protocol
