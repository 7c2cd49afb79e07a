// One offer of the gold shop as its layout shows it: the gold picture of its place in the shop, the gold
// it brings and its cost in jewels. Its "buy" timeline plays when the player picks it.
#pragma once

#include "Classes/frame/GameObject.h"

class PopupGoldShopItem : public GameObject {
  public:
    static PopupGoldShopItem* create();
    const char* className() const override { return "PopupGoldShopItem"; }

    /// `position` is 1-based; a frame the sheet lacks keeps the picture, a missing node is skipped.
    void setItemInfo(int position, int jewelCost, int gold);
};
