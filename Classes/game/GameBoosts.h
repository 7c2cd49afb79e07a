// What the items chosen before a game and the playing character's ability change in that game: fever,
// damage, the monster-attack factor and the bonus ratios of the results. Filled once when a game starts.
#pragma once

#include <string>
#include <vector>

struct GameBoosts {
    // Items.
    bool feverAtStart = false;    ///< "Item_Uid01": the game opens in fever mode
    int damageBonus = 0;          ///< "Item_Uid02"
    bool oneColourStart = false;  ///< "Item_Uid03"
    float attackFactor = 1.0f;    ///< "disturbance" halves the monsters' attack chance
    float itemExpFactor = 1.0f;   ///< "Item_Uid04" doubles the experience
    float feverSecondsBonus = 0;  ///< "fever_1time_plus" and ability 3
    bool friendship = false;      ///< "Item_Uid05": a friend's creature may join first
    // Ability ratios of the character.
    float expBonusRatio = 0;
    float scoreBonusRatio = 0;
    float attackReduction = 0;
    float goldBonusRatio = 0;
    float soulBonusRatio = 0;
    int creatureBallReadyReduction = 0;  ///< ability 4
    /// The chosen item keys, in the order they were applied.
    std::vector<std::string> itemKeys;

    /// Applies one chosen item; unknown keys are kept in itemKeys and change nothing else.
    void applyItem(const std::string& key);
    /// Applies the character's ability (type 1..7; other types change nothing).
    void applyAbility(int type, int value);
    /// The monster-attack factor after the character's reduction.
    float monsterAttackFactor() const { return attackFactor - attackReduction; }
    /// The chosen item keys joined with ",".
    std::string joinedItemKeys() const;
};
