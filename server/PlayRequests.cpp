// Games, cookies and the daily rewards. A game's result is the one thing only the client can know: the
// server accepts it only for a game it started (or a bonus stage it granted), within the bounds of one
// game, and credits it within the balance limits.
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "protocol/GF.h"
#include "server/BestReplays.h"
#include "server/HandlerSupport.h"
#include "server/OpenGames.h"
#include "server/ProfileJson.h"
#include "server/RequestHandlers.h"
#include "server/ResultBounds.h"

namespace devserver {
namespace {

namespace K = GF::Key;

constexpr int64_t kMaxOutstandingGrants = 50;
constexpr const char* kBonusStageGrant = "bonus_stage";

// True when `total` is the sum of some subset of `prices`.
bool isSubsetSum(const std::vector<int64_t>& prices, int64_t total) {
    std::set<int64_t> sums{0};
    for (int64_t p : prices) {
        std::set<int64_t> next = sums;
        for (int64_t s : sums) next.insert(s + p);
        sums.swap(next);
    }
    return sums.count(total) > 0;
}

void spendCookie(const ServerParams& p, int64_t now, Account* a) {
    // Regeneration counts from the moment the count drops below the regenerating limit.
    if (a->cookie >= p.rechargableCookie) a->cookieLastUsedAt = now;
    --a->cookie;
}

}  // namespace

void putDealtGame(const OpenGame& game, Json::Value* response) {
    (*response)[K::seed] = Json::UInt(game.seed);
    (*response)[K::gameNonce] = game.nonce;
}

void grantReward(Account* a, const char* reason) {
    Entry& g = a->entry(EntryKind::grant, reason);
    g.ival = std::min(g.ival + 1, kMaxOutstandingGrants);
}

int readyGame(RequestContext& c) {
    std::string freeList;
    int64_t gold = 0, soul = 0;
    if (!readString(c.data, K::gameItems, &freeList) || freeList.size() > 4 * kMaxTextBytes ||
        !requestInt(c, K::gold, &gold) || !requestInt(c, K::soul, &soul) || gold < 0 || soul < 0)
        return Result::invalid;
    if (c.me->cookie < 1) return Result::noCookie;
    // A ghost climb plays the seed of the friend's kept best game; nothing is charged when it is refused.
    std::optional<uint32_t> ghostSeed;
    if (c.data.isObject() && c.data.isMember(K::ghostOf)) {
        std::string friendId;
        uint32_t seed = 0;
        if (!requestText(c, K::ghostOf, &friendId) || friendId.empty()) return Result::invalid;
        if (int r = best_replays::friendSeed(c, friendId, &seed); r != Result::ok) return r;
        ghostSeed = seed;
    }

    std::set<std::string> freeItems;
    for (size_t start = 0; start < freeList.size();) {
        size_t comma = freeList.find(',', start);
        if (comma == std::string::npos) comma = freeList.size();
        const std::string uid = freeList.substr(start, comma - start);
        start = comma + 1;
        if (uid.empty()) continue;
        const Entry* owned = c.me->find(EntryKind::item, uid);
        if (!c.rules.item(uid) || !owned || owned->ival < 1 || !freeItems.insert(uid).second)
            return Result::unavailable;
    }
    // The totals must be what some choice of the remaining items costs.
    std::vector<int64_t> goldPrices, soulPrices;
    for (const ShopItemRule& item : c.rules.items()) {
        if (freeItems.count(item.uid)) continue;
        (item.paidInSoul ? soulPrices : goldPrices).push_back(item.price);
    }
    if (!isSubsetSum(goldPrices, gold) || !isSubsetSum(soulPrices, soul)) return Result::invalid;
    if (int r = charge(c.me, "gold", gold); r != Result::ok) return r;
    if (int r = charge(c.me, "soul", soul); r != Result::ok) return r;
    for (const std::string& uid : freeItems) --c.me->entry(EntryKind::item, uid).ival;
    spendCookie(c.rules.params(), c.now, c.me);
    OpenGame game = openDealtGame(c.me, c.now, false, {freeItems.begin(), freeItems.end()}, gold, soul);
    if (game.nonce.empty()) return Result::busy;
    if (ghostSeed) {
        game.seed = *ghostSeed;
        saveOpenGame(c.me, game);
    }
    putDealtGame(game, &c.response);

    c.response[K::gold] = Json::Int64(c.me->gold);
    c.response[K::soul] = Json::Int64(c.me->soul);
    putCookies(*c.me, &c.response);
    c.response[K::gameItems] = gameItemsObject(*c.me);
    return Result::ok;
}

int resultGame(RequestContext& c) {
    const ServerParams& p = c.rules.params();
    GameResult r;
    if (!requestInt(c, K::score, &r.score) || !requestInt(c, K::gold, &r.gold) ||
        !requestInt(c, K::exp, &r.exp) || !requestInt(c, K::floor, &r.floor) ||
        !requestInt(c, K::soul, &r.soul))
        return Result::invalid;
    if (c.me->gameTickets < 1) return Result::invalid;  // no game of this account is open
    const Entry* bonus = c.me->find(EntryKind::grant, kBonusStageGrant);
    std::string nonce;
    std::optional<OpenGame> game;
    bool bonusStage = false;
    if (readString(c.data, K::gameNonce, &nonce)) {
        // The result of the game the server opened under this nonce, taken once: a second sending of
        // the same proof finds the game closed.
        game = findOpenGame(*c.me, nonce);
        if (!game) return Result::unverified;
        bonusStage = game->bonusStage;
    } else {
        // A result that names no game (taken only where unproven results are): a bonus stage reports
        // its roulette gold alone, on floor 0; only a granted one may.
        bonusStage = r.floor == 0 && bonus && bonus->ival > 0;
        game = oldestOpenGame(*c.me, bonusStage);
    }
    if (!isWithin(r, bonusStage ? bonusStageLimits(c.rules) : gameResultLimits(c.rules, r.floor)))
        return Result::invalid;
    if (bonusStage && bonus && bonus->ival > 0) --c.me->entry(EntryKind::grant, kBonusStageGrant).ival;
    if (game)
        closeOpenGame(c.me, game->nonce);
    else
        --c.me->gameTickets;
    const int64_t score = r.score, gold = r.gold, exp = r.exp, floor = r.floor, soul = r.soul;

    credit(p, c.me, "gold", gold);
    credit(p, c.me, "soul", soul);
    c.me->exp = capped(c.me->exp, exp, INT32_MAX);
    const std::string today = c.today();
    if (c.me->playDay != today) {
        c.me->playDay = today;
        c.me->playsToday = 0;
    }
    ++c.me->playsToday;

    if (c.me->scoreWeek != c.week()) {
        c.me->scoreWeek = c.week();
        c.me->topScore = 0;
        c.me->topFloor = 0;
    }
    // The leaderboard ranks by floor, then score: the best game is the best pair.
    if (floor > c.me->topFloor || (floor == c.me->topFloor && score > c.me->topScore)) {
        c.me->topFloor = floor;
        c.me->topScore = score;
        if (score > 0) grantReward(c.me, "share");
        best_replays::keep(c, floor, score);
    }
    c.response = publicRecord(*c.me, c.week());
    c.response[K::gold] = Json::Int64(c.me->gold);
    c.response[K::soul] = Json::Int64(c.me->soul);
    return Result::ok;
}

int levelUpReward(RequestContext& c) {
    const int level = c.rules.levelOfExp(c.me->exp);
    if (level <= c.me->rewardedLevel) return Result::alreadyOwned;
    const ServerParams& p = c.rules.params();
    credit(p, c.me, "gem", (level - c.me->rewardedLevel) * p.levelUpRewardDiamond);
    // A new level refills the cookies.
    if (c.me->cookie < p.rechargableCookie) {
        c.me->cookie = p.rechargableCookie;
        c.me->cookieLastUsedAt = c.now;
    }
    c.me->rewardedLevel = level;
    c.response[K::diamond] = Json::Int64(c.me->diamond);
    putCookies(*c.me, &c.response);
    return Result::ok;
}

int updateCookieCntByAuto(RequestContext& c) {
    // Regeneration by server time was applied when the account was loaded.
    putCookies(*c.me, &c.response);
    c.response[K::gold] = Json::Int64(c.me->gold);
    return Result::ok;
}

int todayRewardDate(RequestContext& c) {
    std::string day;
    // Only the server's own today can be claimed, once.
    if (!requestText(c, K::todayRewardDate, &day) || day != c.today()) return Result::invalid;
    if (day <= c.me->todayRewardDate) return Result::alreadyOwned;
    c.me->todayRewardDate = day;
    credit(c.rules.params(), c.me, "gem", c.rules.params().todayRewardDiamond);
    c.response[K::todayRewardDate] = day;
    c.response[K::diamond] = Json::Int64(c.me->diamond);
    return Result::ok;
}

int missionClearDate(RequestContext& c) {
    std::string day;
    if (!requestText(c, K::missionClearDate, &day) || day != c.today()) return Result::invalid;
    if (day <= c.me->missionClearDate) return Result::alreadyOwned;
    c.me->missionClearDate = day;
    // The cleared mission opens one bonus stage, whose roulette reports its gold as a game result.
    const OpenGame game = openDealtGame(c.me, c.now, true);
    if (game.nonce.empty()) return Result::busy;
    grantReward(c.me, kBonusStageGrant);
    c.response[K::missionClearDate] = day;
    return Result::ok;
}

int updateSoul(RequestContext& c) {
    int64_t soul = 0;
    if (!requestInt(c, K::soul, &soul) || soul <= 0) return Result::invalid;
    // Souls are credited only against a reward the server granted: a sent cookie or a new best score.
    const std::pair<const char*, const char*> reasons[] = {{"send_cookie", "setting_send_cookie_reward_soul"},
                                                           {"share", "setting_game_share"}};
    for (const auto& [reason, setting] : reasons) {
        const Entry* g = c.me->find(EntryKind::grant, reason);
        if (!g || g->ival < 1 || c.rules.settingInt(setting) != soul) continue;
        --c.me->entry(EntryKind::grant, reason).ival;
        credit(c.rules.params(), c.me, "soul", soul);
        c.response[K::soul] = Json::Int64(c.me->soul);
        return Result::ok;
    }
    return Result::unavailable;
}

}  // namespace devserver
