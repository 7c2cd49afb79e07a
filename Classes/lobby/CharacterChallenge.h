// What a playable character costs the player: whether its challenge (a goal such as a level or a count of
// creatures) is met, the text of that challenge, and the price it is sold at, split by currency. The
// upgrade shop's cards and its detail popup read the same rules from here.
#pragma once

#include <string>

struct ShopCharacterItem;

namespace character_challenge {

/// Challenge goal types of the "challengetask" column.
enum Task {
    kPlayerLevel = 1,
    kInvitedFriends = 2,
    kFruitLevel = 3,
    kGradeACreatures = 4,
    kGradeBCreatures = 5,
    kOtherAppInstalled = 6,
};

/// The price a character is sold at; only the amount of its currency is non-zero.
struct Price {
    std::string type;  ///< "gold", "soul" or "gem"
    int amount = 0;
    int gold = 0, soul = 0, jewel = 0;
    /// False for a currency the game does not know: such a price cannot be paid.
    bool known = false;
};

/// The goal amount n of "challengetaskcost": its leading decimal digits, 0 when it has none.
int goalAmount(const std::string& cost);
/// True when the player has reached the character's goal.
bool isMet(const ShopCharacterItem& character);
/// "challengedesc" with its number filled in (the other application's name for goal type 6).
std::string challengeText(const ShopCharacterItem& character);
/// The challenge price once the goal is met, the direct price before.
Price priceOf(const ShopCharacterItem& character, bool challengeMet);
/// The frame that shows a price type; "" for an unknown type.
std::string priceTypeFrame(const std::string& type);
/// What the player lacks to pay `price`: 0 nothing, 1 gold, 2 souls, 3 jewels (checked in that order).
int shortage(const Price& price);

}  // namespace character_challenge
