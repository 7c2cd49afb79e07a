// The results of a finished game from what the top screen counted, the character's ratios, the items and
// the server's multipliers; and whether the final score earns the offer of magic time.
#pragma once

struct GameBoosts;

/// What the top screen counted in the game.
struct GameRawResults {
    int score = 0, gold = 0, exp = 0, floor = 1, soul = 0;
};

struct GameResults {
    int score = 0;       ///< the raw score with the character's score bonus
    int bonusScore = 0;  ///< the level's bonus on that score
    int gold = 0, exp = 0, floor = 1, soul = 0;
    float goldRatio = 1, expRatio = 1;

    /// `level` picks the score bonus (`levelBonus`, a share of the score); the multipliers are the
    /// settings "setting_game_golddrop_times" and "setting_game_exp_times".
    static GameResults compute(const GameRawResults& raw, const GameBoosts& boosts, float levelBonus,
                               float goldDropTimes, float expTimes);
};

/// The final score shown to the player before the results: the raw score with the score bonus.
int finalScoreOf(int rawScore, float scoreBonusRatio);

/// True when a final score close below (or at) the best score earns the magic-time offer: its share of
/// the best is above `ratio` and at most 1. A best score of 0 never offers.
bool offersMagicTime(int finalScore, int bestScore, float ratio, bool available);
