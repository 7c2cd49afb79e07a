// One product of the jewel shop as its layout shows it: the jewel picture of its place in the shop, the
// jewels it brings and the store's price text.
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"

class PopupJewelShopItem : public GameObject {
  public:
    static PopupJewelShopItem* create();
    const char* className() const override { return "PopupJewelShopItem"; }

    /// `position` is 1-based; a frame the sheet lacks keeps the picture, a missing node is skipped.
    void setItemInfo(int position, const std::string& priceText, int jewels);
};
