#include "Classes/lobby/PopupGameReady.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/FrameTick.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/GameReadyLeaderBoardItem.h"
#include "Classes/lobby/PopupFriendShip.h"
#include "Classes/lobby/UILobbyTop.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/base/Value.h"
#include "engine/scene/Label.h"
#include "protocol/GF.h"

namespace L = layout_contract::game_ready;

namespace {

DataManager* data() {
    return Singleton<DataManager>::instance();
}

// An item the player does not own and a count below zero both give 0.
int freeUsesOf(const std::string& uid) {
    auto& owned = MyUserInfo::Inst()->getGameItemInfo();
    auto it = owned.find(uid);
    if (it == owned.end()) return 0;
    const int count = it->second.cnt;
    return count > 0 ? count : 0;
}

}  // namespace

PopupGameReady* PopupGameReady::create() {
    return eng::autoreleased(new PopupGameReady());
}

// The index is a position in slots_, so it counts the slots that really loaded and gives null
// before buildSlots has run.
GameReadyLeaderBoardItem* PopupGameReady::getSlot(int index) const {
    if (index < 0 || index >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[index].get();
}

// Opening and leaving -----------------------------------------------------------------------------------

void PopupGameReady::onEnter() {
    DlgMessageBox::onEnter();
    data()->clearCheckedItems();
    // The popup's own counters are optional: without them the top bar shows what is left.
    if (auto* label = dynamic_cast<eng::Label*>(getMemberNode(L::mLabelSoulCnt)))
        soulCount_.setTargetLabel(label);
    if (auto* label = dynamic_cast<eng::Label*>(getMemberNode(L::mLabelGoldCnt)))
        goldCount_.setTargetLabel(label);
    soulCount_.setNumber(MyUserInfo::Inst()->getSoul(), false);
    goldCount_.setNumber(MyUserInfo::Inst()->getGold(), false);
    buildSlots();
    scheduleUpdate();
    if (GlobalVars::GuestMode)
        if (eng::Node* invite = GF_MEMBER(eng::Node, L::mSprInvite)) invite->setVisible(false);
}

void PopupGameReady::onExit() {
    unscheduleUpdate();
    DlgMessageBox::onExit();
}

void PopupGameReady::buildSlots() {
    if (!slots_.empty()) return;  // entering again keeps the slots and the choices
    eng::Node* area = GF_MEMBER(eng::Node, L::mItemCellArea);
    if (!area) return;
    const eng::Value& order = data()->getItemOrder();
    for (int i = 0; i < L::slotCount; ++i) {
        // Slots are stacked downwards: slot i sits i steps below slotTopY.
        auto* slot = dynamic_cast<GameReadyLeaderBoardItem*>(
            Utils::readNodeFromLayout(L::itemFile, L::slotX, L::slotTopY - L::slotStep * i));
        if (!slot) continue;  // the reader has said why
        slot->setItemHandler(this);
        area->addChild(slot);
        slots_.push_back(slot);
        // The order list may be shorter than the column. With 5 items, slots 5 and 6 are still
        // created but hide their contents.
        if (i >= static_cast<int>(order.size())) {
            slot->hideItems();
            continue;
        }
        const std::string uid = order[i].asString();
        const eng::Value& record = data()->getItemData(uid);
        // A uid without a dictionary record leaves its slot as the layout made it.
        if (record.isDictionary()) slot->setItemInfo(record, freeUsesOf(uid));
    }
}

void PopupGameReady::update(float dt) {
    soulCount_.update(dt);
    goldCount_.update(dt);
}

// Choosing items ---------------------------------------------------------------------------------------

bool PopupGameReady::onItemSelect(const std::string& uid, const std::string& payType, int price,
                                  bool select) {
    // Each return of false in this method comes before any change, so a refused choice leaves the
    // sums and the filed items as they were.
    if (uid == kFriendItemUid && PopupFriendShip::candidates().empty()) {
        DlgCommonMsgBox::createDialog(this, kNoFriendTag, StringTable::String("str_no_friend"),
                                      DlgCommonMsgBox::kOkCancel);
        return false;
    }
    MyUserInfo* me = MyUserInfo::Inst();
    if (select) {
        if (payType == "gold") {
            // The price is tested together with what is already reserved. With 1000 gold, 700
            // reserved and a price of 400, 1000 < 1100 refuses the item although 1000 alone would
            // pay for it.
            if (me->getGold() < spentGold_ + price) {
                DlgCommonMsgBox::createDialog(this, kNoGoldTag,
                                              StringTable::String("str_creatureshop_nogold"),
                                              DlgCommonMsgBox::kOkCancel);
                return false;
            }
            spentGold_ += price;
        } else {
            // Every pay type but "gold" is booked in souls, so a "free" item leaves the sum alone
            // only when its price is 0.
            if (me->getSoul() < spentSoul_ + price) {
                DlgCommonMsgBox::createDialog(this, kNoSoulTag,
                                              StringTable::String("str_creatureshop_nosoul"),
                                              DlgCommonMsgBox::kOkOnly);
                return false;
            }
            spentSoul_ += price;
        }
        // The record has a single key, the pay type, with the price as its value. onBtnStart tells
        // the kinds of payment apart by that key.
        eng::Value entry = eng::Value::makeDictionary();
        entry.set(payType, eng::Value(price));
        data()->addCheckedItem(uid, entry);
    } else {
        if (payType == "free") return false;  // owned items stay chosen
        // Deselecting gives back the price passed in, so the caller must pass the same pay type
        // and price as when the item was selected.
        if (payType == "gold") {
            spentGold_ -= price;
        } else if (payType == "soul") {
            spentSoul_ -= price;
        }
        data()->removeCheckedItem(uid);
    }
    // Reached only when a choice was really changed, so the counters move only then.
    showBalances(true);
    return true;
}

void PopupGameReady::showBalances(bool animate) {
    MyUserInfo* me = MyUserInfo::Inst();
    // The gold and souls left show on the top bar and, where the layout has them, on the popup's own
    // counters: a bar that kept the old souls would contradict the counter beside it.
    if (auto* top = dynamic_cast<UILobbyTop*>(getMemberNode(L::mUILobbyTop))) {
        top->setGold(me->getGold() - spentGold_, animate);
        top->setSoul(me->getSoul() - spentSoul_, animate);
    }
    goldCount_.setNumber(me->getGold() - spentGold_, animate);
    soulCount_.setNumber(me->getSoul() - spentSoul_, animate);
}

// Starting ---------------------------------------------------------------------------------------------

void PopupGameReady::onBtnStart(eng::Ref* sender) {
    Utils::pulseButton(sender);
    if (MyUserInfo::Inst()->getCookie() < 1) {
        onBtnCookieShop(nullptr);
        return;
    }
    if (readyPending_) return;  // one cookie per start
    startRequested_ = true;
    int gold = 0, soul = 0;
    std::vector<std::string> freeItems;
    for (const auto& item : data()->getCheckedItems().dictionaryItems()) {
        const eng::Value& entry = item.second;
        if (const eng::Value* amount = entry.find("gold")) {
            gold += amount->asInt();
        } else if (const eng::Value* amount = entry.find("soul")) {
            soul += amount->asInt();
        } else if (entry.has("free")) {
            freeItems.push_back(item.first);
        }
    }
    if (eng::Node* holder = GF_MEMBER(eng::Node, L::mEatAniNode)) {
        holder->removeAllChildren();
        if (eng::Node* eat = Utils::readNodeFromLayout(L::eatFile, 0, 0)) holder->addChild(eat);
    }
    frame_tick::playEffect(L::eatSound);
    readyPending_ = ServerRequest::Inst()->reqReadyGame(freeItems, gold, soul);
}

void PopupGameReady::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    if (pt != GF::PT::readyGame) return;
    // Cleared for success and failure alike, otherwise a failed start would block the button for
    // good.
    readyPending_ = false;
    // A failure keeps the popup open; the next accepted start goes on.
    if (!succ || !startRequested_ || loading_) return;
    // Set before the screen change, so a further reply cannot start a second one.
    loading_ = true;
    ScreenFlow::toLoading();
}

// Buttons and shops ------------------------------------------------------------------------------------

std::function<void(eng::Ref*)> PopupGameReady::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnStart) return [this](eng::Ref* s) { onBtnStart(s); };
    if (selectorName == L::onBtnShop) return [this](eng::Ref* s) { onBtnShop(s); };
    if (selectorName == L::onBtnInviteFriend) return [this](eng::Ref* s) { onBtnInviteFriend(s); };
    if (selectorName == L::onBtnGoldShop) return [this](eng::Ref* s) { onBtnGoldShop(s); };
    if (selectorName == L::onBtnDiamondShop) return [this](eng::Ref* s) { onBtnDiamondShop(s); };
    if (selectorName == L::onBtnCookieShop) return [this](eng::Ref* s) { onBtnCookieShop(s); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

// The child reports its result only when a handler is given; without one it just closes and
// nothing follows.
DlgMessageBox* PopupGameReady::openChild(const std::string& file, std::function<void(int)> handler) {
    DlgMessageBox* box = DlgMessageBox::openOver(this, file);
    if (!box) return nullptr;  // one error line said why; this popup stays as it was
    if (handler) box->setHandler(std::move(handler));
    return box;
}

void PopupGameReady::showLobbyTop(bool shown) {
    // The top bar is optional: a layout without it simply has none to hide.
    if (eng::Node* top = getMemberNode(L::mUILobbyTop)) top->setVisible(shown);
}

void PopupGameReady::onBtnShop(eng::Ref* sender) {
    Utils::pulseButton(sender);
    showLobbyTop(false);
    if (!openChild(L::upgradeShopFile, [this](int code) { onDlgShop(code); })) showLobbyTop(true);
}

// Called when one shop has closed in favour of the other, with the top bar still hidden. The new
// shop gets the same handler, so the player can go back and forth any number of times, and a
// failed opening has to restore the bar itself.
void PopupGameReady::openUpgradeShop(const std::string& file) {
    DlgMessageBox* box = openChild(file, [this](int code) { onDlgShop(code); });
    if (!box) {
        showLobbyTop(true);
        return;
    }
    // Switching between the two shops skips the pop-in.
    box->stopAllActions();
    box->setScale(1.0f);
}

// Code 2 leads to the creature shop and 3 to the upgrade shop. Any other result ends the visit and
// shows the bar again.
void PopupGameReady::onDlgShop(int code) {
    if (code == kResultNextShop) {
        openUpgradeShop(L::creatureShopFile);
    } else if (code == kResultUpgradeShop) {
        openUpgradeShop(L::upgradeShopFile);
    } else {
        showLobbyTop(true);
    }
}

void PopupGameReady::onBtnInviteFriend(eng::Ref* sender) {
    Utils::pulseButton(sender);
    if (GlobalVars::GuestMode) {
        if (DlgMessageBox* box = openChild(L::facebookFile))
            node_content::setChildText(box, L::facebookTextTag,
                                       StringTable::String("str_desc_facebook_login"));
        return;
    }
    openChild(L::inviteFile);
}

void PopupGameReady::onBtnGoldShop(eng::Ref* sender) {
    Utils::pulseButton(sender);
    openChild(L::goldShopFile, [this](int code) { onDlgGoldShop(code); });
}

void PopupGameReady::onBtnDiamondShop(eng::Ref* sender) {
    Utils::pulseButton(sender);
    openChild(L::jewelShopFile);
}

void PopupGameReady::onBtnCookieShop(eng::Ref* sender) {
    Utils::pulseButton(sender);
    openChild(L::cookieShopFile, [this](int code) { onDlgCookieShop(code); });
}

// Result 2 passes the player along: the cookie shop leads to the gold shop, and that to the jewel
// shop, which has no handler and ends the row.
void PopupGameReady::onDlgGoldShop(int code) {
    if (code == kResultNextShop) onBtnDiamondShop(nullptr);
}

void PopupGameReady::onDlgCookieShop(int code) {
    if (code == kResultNextShop) onBtnGoldShop(nullptr);
}

void PopupGameReady::onKwGameMsgBoxResult(int tag, int button) {
    // Only a confirmed box leads anywhere. The box for missing souls has its own tag but no shop
    // to open, so its OK just closes it.
    if (button != kResultOk) return;
    if (tag == kNoFriendTag) {
        onBtnInviteFriend(nullptr);
    } else if (tag == kNoGoldTag) {
        onBtnGoldShop(nullptr);
    }
}
