#include "Classes/game/GameResults.h"

#include "Classes/frame/Utils.h"
#include "Classes/game/GameBoosts.h"

int finalScoreOf(int rawScore, float scoreBonusRatio) {
    // Ratios and figures come from game data: the products are held at the int range, never wrapped.
    return Utils::toIntSaturated(rawScore + rawScore * scoreBonusRatio);
}

bool offersMagicTime(int finalScore, int bestScore, float ratio, bool available) {
    if (!available) return false;
    // With no best score the share is infinite or not a number: both comparisons below fail.
    const float r = static_cast<float>(finalScore) / static_cast<float>(bestScore);
    return r > ratio && r <= 1.0f;
}

GameResults GameResults::compute(const GameRawResults& raw, const GameBoosts& boosts, float levelBonus,
                                 float goldDropTimes, float expTimes) {
    GameResults out;
    out.score = finalScoreOf(raw.score, boosts.scoreBonusRatio);
    out.bonusScore = Utils::toIntSaturated(out.score * levelBonus);
    out.goldRatio = (1 + boosts.goldBonusRatio) * (1 + goldDropTimes);
    out.gold = raw.gold;
    if (out.goldRatio > 1) out.gold = Utils::toIntSaturated(raw.gold * out.goldRatio);
    out.expRatio = (1 + boosts.expBonusRatio) * boosts.itemExpFactor * (1 + expTimes);
    out.exp = raw.exp;
    if (out.expRatio > 1) out.exp = Utils::toIntSaturated(raw.exp * out.expRatio);
    out.soul = Utils::toIntSaturated(raw.soul + raw.soul * boosts.soulBonusRatio);
    out.floor = raw.floor;
    return out;
}
