// What a character card of the upgrade shop tells the shop.
#pragma once

#include <string>

class UpgradeShopCharacterItemHandler {
  public:
    /// Events of onCharacterSelect.
    enum Event {
        kRefreshPlants = 0,
        kNoGold = 1,
        kNoSoul = 2,
        kNoJewel = 3,
        kNothing = 4,
        kShowDetails = 5,
    };
    virtual ~UpgradeShopCharacterItemHandler() = default;
    virtual void onCharacterSelect(const std::string& characterId, int event) = 0;
};
