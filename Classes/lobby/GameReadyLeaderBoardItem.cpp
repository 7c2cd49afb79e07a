#include "Classes/lobby/GameReadyLeaderBoardItem.h"

#include <algorithm>
#include <cstdio>

#include "Classes/data/StringTable.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/GameReadyLeaderBoardItemHandler.h"
#include "engine/base/Value.h"
#include "engine/scene/ControlButton.h"

namespace L = layout_contract::game_ready;

GameReadyLeaderBoardItem* GameReadyLeaderBoardItem::create() {
    return eng::autoreleased(new GameReadyLeaderBoardItem());
}

void GameReadyLeaderBoardItem::onEnter() {
    GameObject::onEnter();
    // Slots are added after the popup took its priorities: the select button goes above them.
    if (auto* button = GF_MEMBER(eng::ControlButton, L::mBtnSelect))
        button->setTouchPriority(TouchPriorityManager::Inst()->getPriority());
    setShown(L::mSelectedBGLayer, false);
}

std::function<void(eng::Ref*)> GameReadyLeaderBoardItem::onResolveControlSelector(
    const std::string& selectorName) {
    if (selectorName == L::onBtnSelect) return [this](eng::Ref* sender) { onBtnSelect(sender); };
    return GameObject::onResolveControlSelector(selectorName);
}

void GameReadyLeaderBoardItem::setItemInfo(const eng::Value& itemRecord, int freeUses) {
    uid_ = itemRecord["uid"].asString();
    node_content::setFrame(getMemberNode(L::mItemIconSprite), itemRecord["img"].asString());
    node_content::setText(getMemberNode(L::mItemDescLabel),
                          StringTable::String(itemRecord["desc"].asString()));

    payType_ = itemRecord["paytype"].asString();
    setShown(payType_ == "soul" ? L::mGoldSprite : L::mSoulSprite, false);

    std::string priceText;
    if (freeUses < 1) {
        price_ = itemRecord["price"].asInt();
        priceText = Utils::convertToMoney(price_);
    } else {
        price_ = 0;
        // An owned item costs nothing: no coin without a price beside it, the count badge says enough.
        setShown(L::mGoldSprite, false);
        setShown(L::mSoulSprite, false);
    }
    node_content::setText(getMemberNode(L::mSelectedPriceLabel), priceText);
    node_content::setText(getMemberNode(L::mNoneSelectedPriceLabel), priceText);

    if (freeUses > 0) {
        char frame[32];
        std::snprintf(frame, sizeof frame, L::countFrameFormat, std::min(freeUses, kMaxShownCount));
        node_content::setFrame(getMemberNode(L::mItemCountSprite), frame);
        payType_ = "free";
        selected_ = true;
        setShown(L::mSelectedBGLayer, true);
        setShown(L::mNoneSelectedBGLayer, false);
        setShown(L::mNoneSelectedPriceLabel, false);
        setShown(L::mNoneSelectedSprite, false);
        // Owned items start chosen. A refusal (no friend for the friendship item) shows the slot as not
        // chosen, as the item is not; the player has been told why.
        if (handler_ && !handler_->onItemSelect(uid_, payType_, price_, true)) {
            selected_ = false;
            setShown(L::mNoneSelectedBGLayer, true);
            showSelection();
        }
    } else {
        setShown(L::mItemCountSprite, false);
    }

    if (GlobalVars::GuestMode && payType_ == "soul") setShown(L::mItemInfo, false);
}

void GameReadyLeaderBoardItem::hideItems() {
    setShown(L::mItemInfo, false);
}

void GameReadyLeaderBoardItem::onBtnSelect(eng::Ref*) {
    if (uid_.empty()) return;  // an empty slot
    // Hidden content means the slot is emptied or closed to guests. The button itself may still
    // receive the tap, so it is dropped here.
    if (eng::Node* info = getMemberNode(L::mItemInfo); info && !info->isVisible()) return;
    // The handler is asked about the state the tap would lead to, and the flag flips only when it
    // agrees. After a refusal, or without a handler, the old state is drawn again.
    if (handler_ && handler_->onItemSelect(uid_, payType_, price_, !selected_)) selected_ = !selected_;
    showSelection();
}

// Redraws the slot from the selection flag alone, so callers set the flag first. The short button
// animation plays whenever the result is selected, even if nothing changed.
void GameReadyLeaderBoardItem::showSelection() {
    setShown(L::mSelectedBGLayer, selected_);
    setShown(L::mNoneSelectedPriceLabel, !selected_);
    setShown(L::mNoneSelectedSprite, !selected_);
    if (selected_) Utils::doAnimateBtn(getMemberNode(L::mSelectedSprite), 1.2f, 0.2f);
}

void GameReadyLeaderBoardItem::setShown(const char* member, bool shown) {
    if (eng::Node* node = GF_MEMBER(eng::Node, member)) node->setVisible(shown);
}
