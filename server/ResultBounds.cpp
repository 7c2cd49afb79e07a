#include "server/ResultBounds.h"

#include <algorithm>
#include <cmath>

namespace devserver {
namespace {

// Fixed by the game's code rather than its data.
constexpr double kWalkToShooterSeconds = 0.5133333;  // a new bubble's walk before it can be fired
constexpr double kMagicTimeSeconds = 10.0;           // the one extension a game can buy
constexpr int64_t kShotsReadyAtOnce = 3;             // the first, the one after magic time, the last shot
constexpr int64_t kBubblesPerRefill = 6 * 9;         // six rows of nine
constexpr int64_t kFieldCapacity = 16 * 9;           // rows between the up-line and six rows above the top
constexpr int64_t kMaxBouncesPerShot = 40;
constexpr double kItemExpFactor = 2.0;  // the double-experience item
constexpr double kSoulSpread = 1.05;    // a monster's soul is paid at 90 % to 105 %
constexpr int64_t kRouletteTopMultiplier = 4;

// Ability types that raise a result figure by abilityvar percent.
constexpr int kExpAbility = 1, kScoreAbility = 2, kGoldAbility = 6, kSoulAbility = 7;

int64_t shotsIn(double playSeconds) {
    return static_cast<int64_t>(std::ceil((playSeconds + kMagicTimeSeconds) / kWalkToShooterSeconds)) +
           kShotsReadyAtOnce;
}

// Bubbles that can ever be on the field in a game of `shots` shots: each popped or fallen bubble sends one
// fruit (or one direct hit), and each gives one coin.
int64_t fruitsOf(int64_t shots) {
    return kBubblesPerRefill * (shots + 1) + shots;
}

double factorOf(const GameRules& rules, int ability) {
    return 1.0 + rules.maxAbility(ability) / 100.0;
}

int64_t ceilOf(double value) {
    return value >= 9.0e18 ? INT64_MAX : static_cast<int64_t>(std::ceil(value));
}

}  // namespace

ResultLimits gameResultLimits(const GameRules& rules, int64_t floor) {
    const std::vector<MonsterRule>& monsters = rules.monsters();
    ResultLimits limits;
    limits.floor = static_cast<int64_t>(monsters.size()) + 1;
    const int64_t f = std::clamp<int64_t>(floor, 1, limits.floor);

    int64_t met = 0, gold = 0, points = 0, soul = 0;
    for (int64_t i = 0; i < f && i < static_cast<int64_t>(monsters.size()); ++i) {
        met += monsters[static_cast<size_t>(i)].exp;
        if (i + 1 >= f) continue;  // the monster of the floor reached is still standing
        gold += monsters[static_cast<size_t>(i)].gold;
        points += monsters[static_cast<size_t>(i)].point;
        soul = std::max(soul, monsters[static_cast<size_t>(i)].soul);
    }

    const int64_t shots = shotsIn(rules.settingFloat("setting_game_play_time_sec", 60.0));
    const int64_t fruits = fruitsOf(shots);
    // A shot scores combo × (N + 1) + N × (N + 1) / 2, N its popped-beyond-two, fallen and bounce count;
    // the combo is at most the shot count and one shot's N at most a full field and its bounces.
    const double sumN = static_cast<double>(fruits + shots * kMaxBouncesPerShot);
    const double oneN = static_cast<double>(kFieldCapacity + kMaxBouncesPerShot);
    const double shotScores = shots * (sumN + shots) + (oneN + 1) * sumN / 2;
    const double score =
        (points + shotScores) * factorOf(rules, kScoreAbility) * (1.0 + rules.maxLevelBonus());

    const double expFactor =
        factorOf(rules, kExpAbility) * kItemExpFactor * (1.0 + rules.settingFloat("setting_game_exp_times"));
    const double goldFactor =
        factorOf(rules, kGoldAbility) * (1.0 + rules.settingFloat("setting_game_golddrop_times"));

    const ServerParams& p = rules.params();
    limits.exp = std::min(p.resultMaxExp, ceilOf(met * expFactor));
    limits.gold = std::min(p.resultMaxGold, ceilOf((gold + fruits) * goldFactor));
    limits.score = std::min(p.resultMaxScore, ceilOf(score));
    limits.soul = std::min(p.resultMaxSoul, ceilOf(soul * kSoulSpread * factorOf(rules, kSoulAbility)));
    return limits;
}

ResultLimits bonusStageLimits(const GameRules& rules) {
    const int64_t fruits = fruitsOf(shotsIn(rules.settingFloat("setting_bonus_stage_play_time_sec", 20.0)));
    // Every B-th fruit of a bonus stage pays a big coin of G instead of one.
    const int64_t every = std::max<int64_t>(1, rules.settingInt("setting_game_bonus_game_bubble", 1));
    const int64_t big = std::max<int64_t>(1, rules.settingInt("setting_game_bonus_game_gold", 1));
    const double coins = static_cast<double>(fruits + fruits / every * (big - 1));
    const double goldFactor =
        factorOf(rules, kGoldAbility) * (1.0 + rules.settingFloat("setting_game_golddrop_times"));
    ResultLimits limits;
    limits.gold = std::min(rules.params().resultMaxGold, ceilOf(coins * goldFactor * kRouletteTopMultiplier));
    return limits;
}

bool isWithin(const GameResult& r, const ResultLimits& l) {
    return r.score >= 0 && r.gold >= 0 && r.exp >= 0 && r.floor >= 0 && r.soul >= 0 && r.score <= l.score &&
           r.gold <= l.gold && r.exp <= l.exp && r.floor <= l.floor && r.soul <= l.soul;
}

}  // namespace devserver
