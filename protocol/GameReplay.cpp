#include "protocol/GameReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <initializer_list>

#include "protocol/Envelope.h"
#include "protocol/ZlibBuffer.h"

namespace protocol {
namespace {

constexpr size_t kMaxText = 64;
constexpr size_t kMaxCreatures = 8;
constexpr size_t kMaxItems = 16;
constexpr double kMaxCoordinate = 100000;

Json::Value creatureJson(const ReplayCreature& c) {
    Json::Value v(Json::arrayValue);
    v.append(c.id);
    v.append(c.level);
    v.append(c.damage);
    return v;
}

Json::Value eventJson(const ReplayEvent& e, int previousFrame) {
    Json::Value v(Json::arrayValue);
    v.append(e.frame - previousFrame);
    v.append(static_cast<int>(e.kind));
    switch (e.kind) {
        case ReplayInput::TouchBegan:
        case ReplayInput::TouchMoved:
        case ReplayInput::TouchEnded:
        case ReplayInput::TouchCancelled:
        case ReplayInput::KeyAimBegan:
        case ReplayInput::KeyAimMoved:
        case ReplayInput::KeyAimEnded:
        case ReplayInput::OneButtonFire:
            v.append(static_cast<double>(e.x));
            v.append(static_cast<double>(e.y));
            break;
        case ReplayInput::Resume:
        case ReplayInput::MagicTime:
            v.append(e.arg);
            break;
        case ReplayInput::FriendCreature:
            for (const Json::Value& part : creatureJson(e.creature)) v.append(part);
            break;
        default:
            break;
    }
    return v;
}

// Small checked readers: each answers false on a missing member or a wrong type and names the fault.
struct Reader {
    std::string* error;

    bool fail(const std::string& why) {
        if (error) *error = why;
        return false;
    }
    bool text(const Json::Value& v, const char* name, std::string* out) {
        if (!v.isString() || v.asString().size() > kMaxText)
            return fail(std::string(name) + " is not a short text");
        *out = v.asString();
        return true;
    }
    bool integer(const Json::Value& v, const char* name, int64_t lo, int64_t hi, int64_t* out) {
        if (!v.isInt64() || v.asInt64() < lo || v.asInt64() > hi)
            return fail(std::string(name) + " is out of range");
        *out = v.asInt64();
        return true;
    }
    bool integer(const Json::Value& v, const char* name, int64_t lo, int64_t hi, int* out) {
        int64_t wide = 0;
        if (!integer(v, name, lo, hi, &wide)) return false;
        *out = static_cast<int>(wide);
        return true;
    }
    bool flag(const Json::Value& v, const char* name, bool* out) {
        if (!v.isBool()) return fail(std::string(name) + " is not true or false");
        *out = v.asBool();
        return true;
    }
    bool coordinate(const Json::Value& v, float* out) {
        if (!v.isNumeric() || !std::isfinite(v.asDouble()) || std::fabs(v.asDouble()) > kMaxCoordinate)
            return fail("a touch lies outside any screen");
        *out = static_cast<float>(v.asDouble());
        return true;
    }
    bool creature(const Json::Value& v, Json::ArrayIndex at, ReplayCreature* out) {
        if (!v.isArray() || v.size() != at + 3) return fail("a creature is not [id, level, damage]");
        return text(v[at], "a creature id", &out->id) &&
               integer(v[at + 1], "a creature level", 0, 1000000, &out->level) &&
               integer(v[at + 2], "a creature damage", 0, INT32_MAX, &out->damage);
    }
};

bool isTouch(ReplayInput kind) {
    return kind == ReplayInput::TouchBegan || kind == ReplayInput::TouchMoved ||
           kind == ReplayInput::TouchEnded || kind == ReplayInput::TouchCancelled ||
           kind == ReplayInput::KeyAimBegan || kind == ReplayInput::KeyAimMoved ||
           kind == ReplayInput::KeyAimEnded || kind == ReplayInput::OneButtonFire;
}

bool readEvents(Reader& r, const Json::Value& list, const ReplayLimits& limits, int frames,
                std::vector<ReplayEvent>* out) {
    if (!list.isArray()) return r.fail("the inputs are not a list");
    const uint64_t most = uint64_t(frames + 1) * uint64_t(limits.maxEventsPerFrame);
    if (list.size() > most) return r.fail("more inputs than the game had frames for");
    if (list.size() > static_cast<Json::ArrayIndex>(std::max(0, limits.maxEvents)))
        return r.fail("more inputs than any game sends");
    out->reserve(list.size());
    int frame = 0;
    int sameFrame = 0;
    std::deque<int> lastSecond;  // frames of the inputs within the last kReplayHashEvery frames
    for (const Json::Value& v : list) {
        if (!v.isArray() || v.size() < 2) return r.fail("an input is not [frames, kind, ...]");
        int delta = 0, kind = 0;
        if (!r.integer(v[0], "an input's frame", 0, frames, &delta) ||
            !r.integer(v[1], "an input's kind", 1, static_cast<int>(ReplayInput::OneButtonFire), &kind))
            return false;
        ReplayEvent e;
        e.kind = static_cast<ReplayInput>(kind);
        if (int64_t(frame) + delta > frames) return r.fail("an input comes after the game's end");
        sameFrame = delta == 0 && !out->empty() ? sameFrame + 1 : 1;
        frame += delta;
        e.frame = frame;
        if (sameFrame > limits.maxEventsPerFrame) return r.fail("too many inputs in one frame");
        while (!lastSecond.empty() && lastSecond.front() <= frame - kReplayHashEvery) lastSecond.pop_front();
        lastSecond.push_back(frame);
        if (static_cast<int>(lastSecond.size()) > limits.maxEventsPerSecond)
            return r.fail("inputs at an impossible rate");
        if (isTouch(e.kind)) {
            if (v.size() != 4) return r.fail("a touch is not [frames, kind, x, y]");
            if (!r.coordinate(v[2], &e.x) || !r.coordinate(v[3], &e.y)) return false;
        } else if (e.kind == ReplayInput::Resume || e.kind == ReplayInput::MagicTime) {
            if (v.size() != 3 || !r.integer(v[2], "an answer", 0, 1, &e.arg))
                return r.fail("an answer is not 0 or 1");
        } else if (e.kind == ReplayInput::FriendCreature) {
            if (!r.creature(v, 2, &e.creature)) return false;
        } else if (v.size() != 2) {
            return r.fail("a button input carries extra members");
        }
        out->push_back(e);
    }
    return true;
}

// True when every member of `v` is one of `known`.
bool onlyKnownMembers(Reader& r, const Json::Value& v, std::initializer_list<const char*> known,
                      const char* what) {
    for (const std::string& name : v.getMemberNames()) {
        bool found = false;
        for (const char* k : known) found = found || name == k;
        if (!found) return r.fail(std::string(what) + " holds a member this build does not know");
    }
    return true;
}

// The values (scalars, lists, objects) of a JSON text, counted without building it: a comma or an
// opening bracket outside a string starts one. Answers false as soon as there are more than `most`.
bool valueCountWithin(const char* text, size_t length, size_t most) {
    size_t values = 1;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == ',' || c == '[' || c == '{')
            ++values;
        if (values > most) return false;
    }
    return true;
}

bool readLoadout(Reader& r, const Json::Value& v, ReplayLoadout* out) {
    if (!v.isObject()) return r.fail("the loadout is not an object");
    if (!onlyKnownMembers(r, v,
                          {"tutorial", "character", "fruitLevel", "exp", "topScore", "topFloor", "bonusStage",
                           "creatures", "items", "oneButton", "practice"},
                          "the loadout"))
        return false;
    if (!r.integer(v["tutorial"], "the tutorial step", 0, 100, &out->tutorialStep) ||
        !r.text(v["character"], "the character", &out->character) ||
        !r.integer(v["fruitLevel"], "the fruit level", 0, 100000, &out->fruitLevel) ||
        !r.integer(v["exp"], "the experience", 0, INT32_MAX, &out->exp) ||
        !r.integer(v["topScore"], "the best score", 0, INT64_MAX, &out->topScore) ||
        !r.integer(v["topFloor"], "the best floor", 0, INT32_MAX, &out->topFloor) ||
        !r.flag(v["bonusStage"], "the bonus stage", &out->bonusStage))
        return false;
    // Written only for practice and the one-button aim, so other replays read as before.
    if (v.isMember("oneButton") &&
        !r.integer(v["oneButton"], "the one-button speed", 0, 5, &out->oneButtonSpeed))
        return false;
    if (v.isMember("practice") && !r.integer(v["practice"], "the practice kind", 0, 2, &out->practice))
        return false;
    const Json::Value& creatures = v["creatures"];
    if (!creatures.isArray() || creatures.size() > kMaxCreatures)
        return r.fail("the creatures are not a short list");
    for (const Json::Value& c : creatures) {
        ReplayCreature creature;
        if (!r.creature(c, 0, &creature)) return false;
        out->creatures.push_back(creature);
    }
    const Json::Value& items = v["items"];
    if (!items.isArray() || items.size() > kMaxItems) return r.fail("the items are not a short list");
    for (const Json::Value& item : items) {
        std::string key;
        if (!r.text(item, "an item", &key)) return false;
        out->items.push_back(key);
    }
    return true;
}

bool readFigures(Reader& r, const Json::Value& v, ReplayFigures* out) {
    if (!v.isObject()) return r.fail("the figures are not an object");
    if (!onlyKnownMembers(r, v, {"score", "bonusScore", "gold", "exp", "floor", "soul"}, "the figures"))
        return false;
    return r.integer(v["score"], "the score", 0, INT64_MAX, &out->score) &&
           r.integer(v["bonusScore"], "the bonus score", 0, INT64_MAX, &out->bonusScore) &&
           r.integer(v["gold"], "the gold", 0, INT64_MAX, &out->gold) &&
           r.integer(v["exp"], "the experience", 0, INT64_MAX, &out->exp) &&
           r.integer(v["floor"], "the floor", 0, INT64_MAX, &out->floor) &&
           r.integer(v["soul"], "the souls", 0, INT64_MAX, &out->soul);
}

}  // namespace

Json::Value gameReplayToJson(const GameReplay& replay) {
    Json::Value root(Json::objectValue);
    root["format"] = replay.format;
    root["seed"] = Json::UInt(replay.seed);
    if (!replay.nonce.empty()) root["nonce"] = replay.nonce;
    root["gameData"] = replay.gameDataVersion;
    Json::Value& loadout = root["loadout"];
    const ReplayLoadout& l = replay.loadout;
    loadout["tutorial"] = l.tutorialStep;
    loadout["character"] = l.character;
    loadout["fruitLevel"] = l.fruitLevel;
    loadout["exp"] = Json::Int64(l.exp);
    loadout["topScore"] = Json::Int64(l.topScore);
    loadout["topFloor"] = Json::Int64(l.topFloor);
    loadout["bonusStage"] = l.bonusStage;
    if (l.practice != 0) loadout["practice"] = l.practice;
    if (l.oneButtonSpeed != 0) loadout["oneButton"] = l.oneButtonSpeed;
    loadout["creatures"] = Json::Value(Json::arrayValue);
    for (const ReplayCreature& c : l.creatures) loadout["creatures"].append(creatureJson(c));
    loadout["items"] = Json::Value(Json::arrayValue);
    for (const std::string& item : l.items) loadout["items"].append(item);
    Json::Value& events = root["events"] = Json::Value(Json::arrayValue);
    int previous = 0;
    for (const ReplayEvent& e : replay.events) {
        events.append(eventJson(e, previous));
        previous = e.frame;
    }
    Json::Value& hashes = root["hashes"] = Json::Value(Json::arrayValue);
    for (uint32_t h : replay.hashes) hashes.append(Json::UInt(h));
    root["frames"] = replay.frames;
    root["ended"] = replay.ended;
    Json::Value& figures = root["figures"];
    const ReplayFigures& f = replay.figures;
    figures["score"] = Json::Int64(f.score);
    figures["bonusScore"] = Json::Int64(f.bonusScore);
    figures["gold"] = Json::Int64(f.gold);
    figures["exp"] = Json::Int64(f.exp);
    figures["floor"] = Json::Int64(f.floor);
    figures["soul"] = Json::Int64(f.soul);
    return root;
}

bool writeGameReplay(const GameReplay& replay, std::string* bytes) {
    CompactJsonWriter writer;
    const std::string& text = writer.write(gameReplayToJson(replay));
    size_t length = text.size() + text.size() / 100 + 64;
    bytes->assign(length, '\0');
    if (ezcompress(reinterpret_cast<unsigned char*>(&(*bytes)[0]), &length,
                   reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 0)
        return false;
    bytes->resize(length);
    return true;
}

bool readGameReplay(const std::string& bytes, GameReplay* out, std::string* error,
                    const ReplayLimits& limits) {
    Reader r{error};
    if (bytes.empty()) return r.fail("the replay is empty");
    if (bytes.size() > limits.maxCompressedBytes) return r.fail("the replay is too large");
    std::string text(limits.maxJsonBytes, '\0');
    size_t length = text.size();
    const int z = ezuncompress(reinterpret_cast<unsigned char*>(&text[0]), &length,
                               reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (z == -5) return r.fail("the replay inflates past its bound");
    if (z != 0) return r.fail("the replay is truncated or corrupt");
    // An event is at most six values; the hashes one a second; the rest a few dozen.
    const size_t mostValues = size_t(std::max(0, limits.maxEvents)) * 6 +
                              size_t(std::max(0, limits.maxFrames)) / kReplayHashEvery + 256;
    if (!valueCountWithin(text.data(), length, mostValues)) return r.fail("the replay holds too many values");
    Json::Value root;
    if (!parseJson(text.data(), length, &root, 16)) return r.fail("the replay is not JSON");
    return gameReplayFromJson(root, out, error, limits);
}

bool gameReplayFromJson(const Json::Value& root, GameReplay* out, std::string* error,
                        const ReplayLimits& limits) {
    Reader r{error};
    *out = GameReplay();
    if (!root.isObject()) return r.fail("the replay is not an object");
    if (!root["format"].isInt()) return r.fail("the replay's format is not a number");
    if (root["format"].asInt() < kReplayFormat)
        return r.fail("the replay was recorded by an older game (format " + std::to_string(root["format"].asInt()) +
                      "), whose frames this build does not play alike; it reads format " +
                      std::to_string(kReplayFormat));
    if (root["format"].asInt() != kReplayFormat)
        return r.fail("the replay's format is newer than the one this build reads");
    if (!onlyKnownMembers(r, root,
                          {"format", "seed", "nonce", "gameData", "loadout", "events", "hashes", "frames",
                           "ended", "figures"},
                          "the replay"))
        return false;
    if (root.isMember("nonce") && !r.text(root["nonce"], "the game's nonce", &out->nonce)) return false;
    int64_t seed = 0;
    if (!r.integer(root["seed"], "the seed", 0, UINT32_MAX, &seed) ||
        !r.text(root["gameData"], "the game data version", &out->gameDataVersion) ||
        !r.integer(root["frames"], "the frame count", 0, limits.maxFrames, &out->frames) ||
        !r.flag(root["ended"], "the end flag", &out->ended) ||
        !readLoadout(r, root["loadout"], &out->loadout) || !readFigures(r, root["figures"], &out->figures) ||
        !readEvents(r, root["events"], limits, out->frames, &out->events))
        return false;
    out->seed = static_cast<uint32_t>(seed);
    const Json::Value& hashes = root["hashes"];
    if (!hashes.isArray() || hashes.size() != static_cast<Json::ArrayIndex>(out->frames / kReplayHashEvery))
        return r.fail("the state hashes do not fit the frame count");
    out->hashes.reserve(hashes.size());
    for (const Json::Value& h : hashes) {
        int64_t value = 0;
        if (!r.integer(h, "a state hash", 0, UINT32_MAX, &value)) return false;
        out->hashes.push_back(static_cast<uint32_t>(value));
    }
    return true;
}

std::string gameDataVersionOf(const Json::Value& document) {
    Json::Value played(document);
    if (played.isObject()) played.removeMember("string");
    CompactJsonWriter writer;
    const std::string& text = writer.write(played);
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace protocol
