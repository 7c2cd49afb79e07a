/*
 * Fills one offer's picture, gold and price nodes, choosing the picture's frame name by the
 * offer's place in the shop.
 */
#include "Classes/lobby/PopupGoldShopItem.h"

#include <cstdio>

#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"

PopupGoldShopItem* PopupGoldShopItem::create() {
    return eng::autoreleased(new PopupGoldShopItem());
}

void PopupGoldShopItem::setItemInfo(int position, int jewelCost, int gold) {
    namespace L = layout_contract::gold_shop;
    char frame[48];
    // The size limit cuts a name longer than 47 characters instead of writing past the buffer.
    std::snprintf(frame, sizeof frame, L::spriteFrameFormat, position);
    node_content::setFrame(getMemberNode(L::mSprSprite), frame);
    node_content::setText(getMemberNode(L::mLblCnt), Utils::convertToMoney(gold));
    node_content::setText(getMemberNode(L::mLblNeedDiamond), Utils::convertToMoney(jewelCost));
}
