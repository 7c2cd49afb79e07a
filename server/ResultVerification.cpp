#include "server/ResultVerification.h"

#include <algorithm>
#include <optional>
#include <set>

#include "protocol/Base64.h"
#include "protocol/Envelope.h"
#include "protocol/GF.h"
#include "server/LogText.h"
#include "server/RequestContext.h"
#include "server/ServerJson.h"

namespace devserver {
namespace {

// Seconds a game runs beyond its play time at most: the start count, magic time, the last shot settling.
constexpr int64_t kExtraSeconds = 10 + 120;

int64_t claimed(const Json::Value& data, const char* key) {
    const Json::Value* v = member(data, key);
    return v && v->isInt64() ? v->asInt64() : -1;
}

}  // namespace

ResultVerification::ResultVerification(const GameRules& rules, ResultCheckSettings settings,
                                       std::function<void(const std::string&)> log)
    : rules_(rules), settings_(std::move(settings)), log_(std::move(log)), pool_(settings_.verifier) {
    Json::Value document;
    const std::string& text = rules_.documentText();
    if (protocol::parseJson(text.data(), text.size(), &document))
        gameDataVersion_ = protocol::gameDataVersionOf(document);
    const int64_t playSeconds = std::max(rules_.settingInt("setting_game_play_time_sec", 60),
                                         rules_.settingInt("setting_bonus_stage_play_time_sec", 20));
    limits_.maxFrames = static_cast<int>(std::min<int64_t>(60 * (playSeconds + kExtraSeconds), 60 * 60 * 60));
}

int ResultVerification::refuse(const Account& me, int frame, const std::string& why) {
    if (log_)
        log_("resultGame refused for " + logField(me.userId, 64) + ": " + logQuoted(why, 200) +
             (frame >= 0 ? " (first diverging frame " + std::to_string(frame) + ")" : ""));
    return Result::unverified;
}

bool ResultVerification::enter(int64_t account) {
    std::lock_guard<std::mutex> lock(inFlightMutex_);
    return inFlight_.insert(account).second;
}

void ResultVerification::leave(int64_t account) {
    std::lock_guard<std::mutex> lock(inFlightMutex_);
    inFlight_.erase(account);
}

std::string ResultVerification::loadoutFault(const protocol::GameReplay& replay, const OpenGame& game) const {
    const protocol::ReplayLoadout& l = replay.loadout;
    // A practice earns nothing: its replay (untimed, perhaps) never stands for a result.
    if (l.practice != 0) return "the game was practice";
    if (l.bonusStage != game.bonusStage)
        return game.bonusStage ? "the game opened is a bonus stage" : "the game opened is no bonus stage";
    if (l.fruitLevel != game.fruitLevel) return "the fruit level is not the one the game opened with";
    if (l.exp != game.exp) return "the experience is not the one the game opened with";
    if (l.tutorialStep != game.tutorialStep) return "the tutorial step is not the one the game opened with";
    if (!l.character.empty() && l.character != game.character)
        return "the character is not the one the game opened with";
    for (const protocol::ReplayCreature& c : l.creatures) {
        const auto found = std::find_if(game.creatures.begin(), game.creatures.end(),
                                        [&c](const auto& equipped) { return equipped.first == c.id; });
        if (found == game.creatures.end()) return "a creature is not equipped";
        if (found->second != c.level) return "a creature is not owned at that level";
    }
    // Every item must be paid: free uses taken at "readyGame", the rest adding up to exactly its totals.
    std::set<std::string> seen;
    int64_t gold = 0, soul = 0;
    for (const std::string& item : l.items) {
        const ShopItemRule* rule = rules_.item(item);
        if (!rule) return "an item is unknown";
        if (!seen.insert(item).second) return "an item is listed twice";
        if (std::find(game.freeItems.begin(), game.freeItems.end(), item) != game.freeItems.end()) continue;
        (rule->paidInSoul ? soul : gold) += rule->price;
    }
    if (gold != game.paidGold || soul != game.paidSoul) return "the items are not the ones paid for";
    int magicTimes = 0;
    for (const protocol::ReplayEvent& e : replay.events) {
        if (e.kind == protocol::ReplayInput::MagicTime && e.arg == 1) ++magicTimes;
        if (e.kind != protocol::ReplayInput::FriendCreature || e.creature.id.empty()) continue;
        const CreatureRule* kind = rules_.creature(e.creature.id);
        if (!kind || e.creature.level < 1 || e.creature.level > kind->maxLevel)
            return "a friend's creature is unknown";
    }
    if (magicTimes > game.magicTimesSold) return "the game takes magic time that was not sold";
    return "";
}

int ResultVerification::check(const Json::Value& data, const Account& me, bool* spent) {
    if (spent) *spent = false;
    const Json::Value* member64 = member(data, GF::Key::replay);
    if (!member64) {
        if (settings_.acceptUnverified) return Result::ok;
        return refuse(me, -1, "the result carries no replay");
    }
    // The cheap checks, before any byte of the replay is decoded.
    std::string nonce;
    std::optional<OpenGame> game;
    if (!readString(data, GF::Key::gameNonce, &nonce) || nonce.size() > 64 ||
        !(game = findOpenGame(me, nonce)))
        return refuse(me, -1, "the result names no game the server opened for this account");
    if (!member64->isString() || member64->asString().size() > limits_.maxCompressedBytes * 4 / 3 + 4)
        return refuse(me, -1, "the replay member is not a replay");
    if (!enter(me.id)) return Result::busy;  // this account's last result is still being proven
    struct Leave {
        ResultVerification* self;
        int64_t account;
        ~Leave() { self->leave(account); }
    } leaveAtEnd{this, me.id};

    // From here on a refusal is final for this game: the replay named it and does not prove it, so the
    // game is spent (the caller closes it) and the same or another replay cannot be tried on it again.
    if (spent) *spent = true;
    std::string bytes;
    if (!protocol::base64Decode(member64->asString(), &bytes))
        return refuse(me, -1, "the replay member is not a replay");
    protocol::GameReplay replay;
    std::string why;
    if (!protocol::readGameReplay(bytes, &replay, &why, limits_)) return refuse(me, -1, why);
    if (replay.nonce != game->nonce || replay.seed != game->seed)
        return refuse(me, -1, "the replay is not of the game the server opened");
    if (replay.gameDataVersion != gameDataVersion_)
        return refuse(me, -1, "the replay is from another game data version");
    if (!replay.ended) return refuse(me, -1, "the replayed game has no results");
    const protocol::ReplayFigures& f = replay.figures;
    if (claimed(data, GF::Key::score) != f.score + f.bonusScore || claimed(data, GF::Key::gold) != f.gold ||
        claimed(data, GF::Key::exp) != f.exp || claimed(data, GF::Key::floor) != f.floor ||
        claimed(data, GF::Key::soul) != f.soul)
        return refuse(me, -1, "the claimed figures are not the replay's");
    why = loadoutFault(replay, *game);
    if (!why.empty()) return refuse(me, -1, why);

    // Without a verifier the replay proves nothing; it is taken on the bounds only where those are allowed.
    if (settings_.verifier.binary.empty() && settings_.acceptUnverified) {
        if (spent) *spent = false;
        return Result::ok;
    }
    const VerifierVerdict verdict = pool_.verify(bytes);
    // Only the verifier's own verdict on the replay spends the game; a full queue, a time limit or a
    // verifier that could not run proves nothing against it, and the client may send it again.
    if (spent)
        *spent = verdict.status == VerifierVerdict::Status::Mismatched ||
                 verdict.status == VerifierVerdict::Status::Refused;
    if (verdict.status == VerifierVerdict::Status::Matched) return Result::ok;
    if (verdict.status == VerifierVerdict::Status::Busy) return Result::busy;
    return refuse(me, verdict.divergedFrame,
                  std::string("the verifier ") + verdictName(verdict.status) +
                      (verdict.detail.empty() ? "" : ": " + verdict.detail));
}

}  // namespace devserver
