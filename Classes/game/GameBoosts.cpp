/*
 * Turns item keys and a character ability into the flags, sums and factors of one game. Sums such
 * as damageBonus grow with each repeated item, while flags and factors are simply set again. Items
 * and ability 3 share feverSecondsBonus, so both add to it.
 */
#include "Classes/game/GameBoosts.h"

void GameBoosts::applyItem(const std::string& key) {
    itemKeys.push_back(key);
    if (key == "Item_Uid01")
        feverAtStart = true;
    else if (key == "Item_Uid02")
        damageBonus += 1;
    else if (key == "Item_Uid03")
        oneColourStart = true;
    else if (key == "disturbance")
        attackFactor = 0.5f;
    else if (key == "Item_Uid04")
        itemExpFactor = 2.0f;
    else if (key == "fever_1time_plus")
        feverSecondsBonus += 1.0f;
    else if (key == "Item_Uid05")
        friendship = true;
}

void GameBoosts::applyAbility(int type, int value) {
    // Most abilities read value as a percentage, so 15 becomes 0.15; types 3 and 4 take the whole
    // number instead.
    const float ratio = value / 100.0f;
    switch (type) {
        case 1:
            expBonusRatio = ratio;
            break;
        case 2:
            scoreBonusRatio = ratio;
            break;
        case 3:
            feverSecondsBonus += static_cast<float>(value);
            break;
        case 4:
            creatureBallReadyReduction = value;
            break;
        case 5:
            attackReduction = ratio;
            break;
        case 6:
            goldBonusRatio = ratio;
            break;
        case 7:
            soulBonusRatio = ratio;
            break;
        default:
            break;
    }
}

std::string GameBoosts::joinedItemKeys() const {
    std::string out;
    for (const std::string& key : itemKeys) {
        // The comma goes before later keys only, so one key stands alone.
        if (!out.empty()) out += ",";
        out += key;
    }
    return out;
}
