/*
 * Fills one shop item's three nodes: a picture frame named after the position, the jewel count in
 * money format and the price text unchanged.
 */
#include "Classes/lobby/PopupJewelShopItem.h"

#include <cstdio>

#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"

PopupJewelShopItem* PopupJewelShopItem::create() {
    return eng::autoreleased(new PopupJewelShopItem());
}

void PopupJewelShopItem::setItemInfo(int position, const std::string& priceText, int jewels) {
    namespace L = layout_contract::jewel_shop;
    char frame[48];
    // A name over 47 characters would be cut to fit the buffer.
    std::snprintf(frame, sizeof frame, L::spriteFrameFormat, position);
    node_content::setFrame(getMemberNode(L::mSprSprite), frame);
    node_content::setText(getMemberNode(L::mLblCnt), Utils::convertToMoney(jewels));
    node_content::setText(getMemberNode(L::mLblNeedCash), priceText);
}
