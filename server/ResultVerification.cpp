#include "server/ResultVerification.h"

#include <algorithm>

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

std::string ResultVerification::loadoutFault(const protocol::GameReplay& replay, const Account& me) const {
    const protocol::ReplayLoadout& l = replay.loadout;
    // A practice earns nothing: its replay (untimed, perhaps) never stands for a result.
    if (l.practice != 0) return "the game was practice";
    if (l.fruitLevel != me.fruitLevel) return "the fruit level is not the account's";
    if (l.exp != me.exp) return "the experience is not the account's";
    if (l.tutorialStep != me.tutorialStep) return "the tutorial step is not the account's";
    if (!l.character.empty() && l.character != me.selectedChar && !me.has(EntryKind::character, l.character))
        return "the character is not owned";
    std::vector<std::string> equipped;
    for (const auto& [slot, e] : me.entries(EntryKind::order)) equipped.push_back(e.sval);
    for (const protocol::ReplayCreature& c : l.creatures) {
        const Entry* owned = me.find(EntryKind::creature, c.id);
        if (!owned || owned->ival != c.level) return "a creature is not owned at that level";
        if (std::find(equipped.begin(), equipped.end(), c.id) == equipped.end())
            return "a creature is not equipped";
    }
    for (const std::string& item : l.items)
        if (!rules_.item(item)) return "an item is unknown";
    for (const protocol::ReplayEvent& e : replay.events) {
        if (e.kind != protocol::ReplayInput::FriendCreature || e.creature.id.empty()) continue;
        const CreatureRule* kind = rules_.creature(e.creature.id);
        if (!kind || e.creature.level < 1 || e.creature.level > kind->maxLevel)
            return "a friend's creature is unknown";
    }
    return "";
}

int ResultVerification::check(const Json::Value& data, const Account& me) {
    const Json::Value* member64 = member(data, GF::Key::replay);
    if (!member64) {
        if (settings_.acceptUnverified) return Result::ok;
        return refuse(me, -1, "the result carries no replay");
    }
    std::string bytes;
    if (!member64->isString() || member64->asString().size() > limits_.maxCompressedBytes * 4 / 3 + 4 ||
        !protocol::base64Decode(member64->asString(), &bytes))
        return refuse(me, -1, "the replay member is not a replay");
    protocol::GameReplay replay;
    std::string why;
    if (!protocol::readGameReplay(bytes, &replay, &why, limits_)) return refuse(me, -1, why);
    if (replay.gameDataVersion != gameDataVersion_)
        return refuse(me, -1, "the replay is from another game data version");
    if (!replay.ended) return refuse(me, -1, "the replayed game has no results");
    const protocol::ReplayFigures& f = replay.figures;
    if (claimed(data, GF::Key::score) != f.score + f.bonusScore || claimed(data, GF::Key::gold) != f.gold ||
        claimed(data, GF::Key::exp) != f.exp || claimed(data, GF::Key::floor) != f.floor ||
        claimed(data, GF::Key::soul) != f.soul)
        return refuse(me, -1, "the claimed figures are not the replay's");
    why = loadoutFault(replay, me);
    if (!why.empty()) return refuse(me, -1, why);

    // Without a verifier the replay proves nothing; it is taken on the bounds only where those are allowed.
    if (settings_.verifier.binary.empty() && settings_.acceptUnverified) return Result::ok;
    const VerifierVerdict verdict = pool_.verify(bytes);
    if (verdict.status == VerifierVerdict::Status::Matched) return Result::ok;
    if (verdict.status == VerifierVerdict::Status::Busy) return Result::busy;  // the client may send it again
    return refuse(me, verdict.divergedFrame,
                  std::string("the verifier ") + verdictName(verdict.status) +
                      (verdict.detail.empty() ? "" : ": " + verdict.detail));
}

}  // namespace devserver
