/*
 * Feeds the invitation list and draws its rows and reward tiers. The data source copies the
 * friends once, hands each cell a pointer to one of its copies, and the cell passes it to a row
 * loaded from the layout. A press on a row goes to the popup, which does the inviting. Rows hold
 * plain pointers to the popup and the copy, so both must outlive their use by the rows.
 */
#include "Classes/lobby/InviteDataSource.h"

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/LocalizedLabels.h"
#include "Classes/lobby/PopupInvite.h"
#include "bridge/KTImageSprite.h"
#include "engine/scene/ControlButton.h"

namespace L = layout_contract::invite;

namespace {
// About half of the full opacity of 255.
constexpr uint8_t kInvitedOpacity = 128;
}

// Copies the records, skipping null entries, so the rows don't depend on the manager's list
// afterwards. Friends added to that list later don't appear here.
InviteDataSource::InviteDataSource(PopupInvite* popup) : popup_(popup) {
    for (const UserInfo* user : InfoManager::Inst()->getUserInfoList())
        if (user) friends_.push_back(*user);
}

eng::Size InviteDataSource::cellSizeForTable(eng::TableView*) {
    return eng::Size(kCellWidth, kCellHeight);
}

eng::TableViewCell* InviteDataSource::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    // An empty pool gives null, and the cast keeps it null, so a new cell is made in that case.
    auto* cell = dynamic_cast<InviteTableViewCell*>(table->dequeueCell());
    if (!cell) cell = InviteTableViewCell::create();
    // The row keeps this address. Adding to, removing from or sorting the friends while rows are
    // in use would leave them pointing at the wrong record or at freed memory.
    if (idx < friends_.size()) cell->show(popup_, &friends_[idx]);
    return cell;
}

unsigned InviteDataSource::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned>(friends_.size());
}

InviteTableViewCell* InviteTableViewCell::create() {
    return eng::autoreleased(new InviteTableViewCell());
}

// The row is loaded once per cell and found by its tag when the cell is reused. If the layout
// can't be read the cell stays empty, and the next call tries again.
void InviteTableViewCell::show(PopupInvite* popup, UserInfo* user) {
    PopupInviteItem* item = row();
    if (!item) {
        // Half the cell's size, 215 and 53, puts the row at the middle of the cell.
        item = dynamic_cast<PopupInviteItem*>(Utils::readNodeFromLayout(
            L::itemFile, InviteDataSource::kCellWidth / 2, InviteDataSource::kCellHeight / 2));
        if (!item) return;
        item->setTag(kRowTag);
        addChild(item);
    }
    item->setUserInfo(popup, user);
}

// The row ---------------------------------------------------------------------------------------------

PopupInviteItem* PopupInviteItem::create() {
    return eng::autoreleased(new PopupInviteItem());
}

// Binds the row to a friend and refreshes everything a reused row could still show from the
// previous one. With a null user the old content stays visible, but a press does nothing.
void PopupInviteItem::setUserInfo(PopupInvite* popup, UserInfo* user) {
    popup_ = popup;
    user_ = user;
    if (!user) return;
    if (eng::Node* photo = getMemberNode(L::mSprPhoto)) {
        // A reused row drops the last picture; the layout's silhouette stays under the new one.
        KTImageSprite::replaceIn(photo, KTImageSprite::photoUrl(user->userId));
    }
    node_content::setText(getMemberNode(L::mLblName), user->name);
    const int gold = InfoManager::Inst()->getGameInfo().invitePresentGold;
    node_content::setText(getMemberNode(L::mLblPresent), "+" + Utils::convertToMoney(gold));
    node_content::setText(getMemberNode("mLblInvite"), StringTable::String("str_popup_invite_btn"));
    updateButton();
}

// Asks the popup's rule anew on each call, so it can be called again after an invitation to grey
// out the row. Button and picture are set separately because disabling the one doesn't change the
// opacity set on the other here.
void PopupInviteItem::updateButton() {
    const bool open = user_ && PopupInvite::mayInvite(user_->userId);
    if (auto* button = dynamic_cast<eng::ControlButton*>(getMemberNode(L::mBtnAction)))
        button->setEnabled(open);
    if (eng::Node* face = getMemberNode(L::mSprInvite)) face->setOpacity(open ? 255 : kInvitedOpacity);
}

std::function<void(eng::Ref*)> PopupInviteItem::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnAction) return [this](eng::Ref* sender) { onBtnAction(sender); };
    return NetworkGameObject::onResolveControlSelector(selectorName);
}

void PopupInviteItem::onBtnAction(eng::Ref*) {
    // The rule is checked again at the press, since the button's state dates from the last refresh
    // and may no longer match.
    if (!user_ || !popup_ || !PopupInvite::mayInvite(user_->userId)) return;
    popup_->inviteFriend(user_->userId);
}

// A reward tier -------------------------------------------------------------------------------------------

PopupInvitePresent* PopupInvitePresent::create() {
    return eng::autoreleased(new PopupInvitePresent());
}

// The tier number isn't used: each tier is its own object and only the two flags decide which
// marks show. They are independent, so both marks or neither can be visible.
void PopupInvitePresent::setState(int, bool checked, bool highlighted) {
    checked_ = checked;
    highlighted_ = highlighted;
    if (eng::Node* check = getMemberNode(L::mSprChecked)) check->setVisible(checked);
    if (eng::Node* glow = getMemberNode(L::mSprHighlight)) glow->setVisible(highlighted);
}

void PopupInvitePresent::setPresent(int jewels) {
    node_content::setText(getMemberNode(L::mLblJewel), Utils::convertToMoney(jewels));
}

// The number is put into the localized pattern, so the wording around it comes from the string
// table.
void PopupInvitePresent::setInviteCount(int count) {
    node_content::setText(
        getMemberNode(L::mLblCount),
        localized_labels::formatInts(StringTable::String("str_popup_invite_tier_cnt"), {count}));
}
