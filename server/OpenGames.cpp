#include "server/OpenGames.h"

#include <json/value.h>

#include <algorithm>
#include <cstdlib>

#include "server/HandlerSupport.h"
#include "server/KeyMaker.h"
#include "server/ServerJson.h"

namespace devserver {
namespace {

constexpr const char* kGameEntry = EntryKind::game;

std::string recordText(const OpenGame& g) {
    Json::Value v(Json::objectValue);
    v["seed"] = Json::UInt(g.seed);
    v["bonus"] = g.bonusStage;
    v["char"] = g.character;
    v["fruit"] = Json::Int64(g.fruitLevel);
    v["exp"] = Json::Int64(g.exp);
    v["tutorial"] = Json::Int64(g.tutorialStep);
    Json::Value& creatures = v["creatures"] = Json::Value(Json::arrayValue);
    for (const auto& [id, level] : g.creatures) {
        Json::Value c(Json::arrayValue);
        c.append(id);
        c.append(Json::Int64(level));
        creatures.append(c);
    }
    Json::Value& free = v["free"] = Json::Value(Json::arrayValue);
    for (const std::string& item : g.freeItems) free.append(item);
    v["gold"] = Json::Int64(g.paidGold);
    v["soul"] = Json::Int64(g.paidSoul);
    v["magic"] = Json::Int64(g.magicTimesSold);
    return writeCompact(v);
}

// The record as stored; a record this server did not write reads as no game.
std::optional<OpenGame> readRecord(const std::string& nonce, const Entry& e) {
    Json::Value v;
    if (!parseJsonText(e.sval.data(), e.sval.size(), &v) || !v.isObject()) return std::nullopt;
    OpenGame g;
    g.nonce = nonce;
    g.openedAt = e.ival;
    g.seed = v.get("seed", 0).asUInt();
    g.bonusStage = v.get("bonus", false).asBool();
    g.character = v.get("char", "").asString();
    g.fruitLevel = v.get("fruit", 1).asInt64();
    g.exp = v.get("exp", 0).asInt64();
    g.tutorialStep = v.get("tutorial", 0).asInt64();
    for (const Json::Value& c : v["creatures"])
        if (c.isArray() && c.size() == 2) g.creatures.emplace_back(c[0].asString(), c[1].asInt64());
    for (const Json::Value& item : v["free"]) g.freeItems.push_back(item.asString());
    g.paidGold = v.get("gold", 0).asInt64();
    g.paidSoul = v.get("soul", 0).asInt64();
    g.magicTimesSold = v.get("magic", 0).asInt64();
    return g;
}

std::vector<OpenGame> openGames(const Account& a) {
    std::vector<OpenGame> out;
    for (const auto& [nonce, e] : a.entries(kGameEntry))
        if (std::optional<OpenGame> g = readRecord(nonce, e)) out.push_back(std::move(*g));
    return out;
}

std::vector<std::pair<std::string, int64_t>> equippedCreatures(const Account& a) {
    std::vector<std::pair<std::string, int64_t>> out;
    for (const auto& [slot, e] : a.entries(EntryKind::order))
        if (const Entry* owned = a.find(EntryKind::creature, e.sval)) out.emplace_back(e.sval, owned->ival);
    return out;
}

}  // namespace

OpenGame openDealtGame(Account* a, int64_t now, bool bonusStage, std::vector<std::string> freeItems,
                       int64_t paidGold, int64_t paidSoul) {
    OpenGame g;
    const std::string seedHex = randomHex(4);
    g.nonce = randomHex(16);
    if (g.nonce.empty() || seedHex.empty()) return OpenGame();
    g.seed = static_cast<uint32_t>(std::strtoul(seedHex.c_str(), nullptr, 16));
    g.openedAt = now;
    g.bonusStage = bonusStage;
    g.character = a->selectedChar;
    g.fruitLevel = a->fruitLevel;
    g.exp = a->exp;
    g.tutorialStep = a->tutorialStep;
    g.creatures = equippedCreatures(*a);
    g.freeItems = std::move(freeItems);
    g.paidGold = paidGold;
    g.paidSoul = paidSoul;

    // The oldest games give way: an account never holds more than it may have open.
    std::vector<std::pair<int64_t, std::string>> byAge;
    for (const auto& [nonce, e] : a->entries(kGameEntry)) byAge.emplace_back(e.ival, nonce);
    std::sort(byAge.begin(), byAge.end());
    for (size_t i = 0; i + kMaxOpenGames <= byAge.size(); ++i) a->erase(kGameEntry, byAge[i].second);
    openGame(a);
    saveOpenGame(a, g);
    return g;
}

std::optional<OpenGame> findOpenGame(const Account& a, const std::string& nonce) {
    const Entry* e = nonce.empty() ? nullptr : a.find(kGameEntry, nonce);
    return e ? readRecord(nonce, *e) : std::nullopt;
}

std::optional<OpenGame> newestOpenGame(const Account& a) {
    std::optional<OpenGame> best;
    for (OpenGame& g : openGames(a))
        if (!g.bonusStage && (!best || g.openedAt >= best->openedAt)) best = std::move(g);
    return best;
}

std::optional<OpenGame> oldestOpenGame(const Account& a, bool bonusStageFirst) {
    std::optional<OpenGame> best;
    auto rank = [bonusStageFirst](const OpenGame& g) {
        return std::make_pair(bonusStageFirst ? !g.bonusStage : false, g.openedAt);
    };
    for (OpenGame& g : openGames(a))
        if (!best || rank(g) < rank(*best)) best = std::move(g);
    return best;
}

void recordEquipment(Account* a) {
    std::optional<OpenGame> g = newestOpenGame(*a);
    if (!g) return;
    g->creatures = equippedCreatures(*a);
    saveOpenGame(a, *g);
}

void saveOpenGame(Account* a, const OpenGame& g) {
    Entry& e = a->entry(kGameEntry, g.nonce);
    e.ival = g.openedAt;
    e.sval = recordText(g);
}

void closeOpenGame(Account* a, const std::string& nonce) {
    if (!a->find(kGameEntry, nonce)) return;
    a->erase(kGameEntry, nonce);
    if (a->gameTickets > 0) --a->gameTickets;
}

}  // namespace devserver
