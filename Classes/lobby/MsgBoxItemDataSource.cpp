#include "Classes/lobby/MsgBoxItemDataSource.h"

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/PopupMessageBox.h"
#include "Classes/lobby/ShopTexts.h"
#include "bridge/KTImageSprite.h"
#include "engine/scene/ControlButton.h"

namespace L = layout_contract::message_inbox;

namespace {
constexpr uint8_t kReceivedOpacity = 64;
}

MsgBoxItemDataSource::MsgBoxItemDataSource(PopupMessageBox* popup)
    : requests_(InfoManager::Inst()->makeSortedMsgInfo()), popup_(popup) {}

eng::Size MsgBoxItemDataSource::cellSizeForTable(eng::TableView*) {
    return eng::Size(kCellWidth, kCellHeight);
}

eng::TableViewCell* MsgBoxItemDataSource::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<MsgBoxItemTableViewCell*>(table->dequeueCell());
    if (!cell) cell = MsgBoxItemTableViewCell::create();
    // A dequeued cell still holds the row of the gift it showed before, so it has to be bound
    // again here.
    if (idx < requests_.size()) cell->show(popup_, requests_[idx].get());
    return cell;
}

unsigned MsgBoxItemDataSource::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned>(requests_.size());
}

MsgBoxItemTableViewCell* MsgBoxItemTableViewCell::create() {
    return eng::autoreleased(new MsgBoxItemTableViewCell());
}

void MsgBoxItemTableViewCell::show(PopupMessageBox* popup, IncomingGameRequest* request) {
    PopupMessageBoxItem* item = row();
    if (!item) {
        item = dynamic_cast<PopupMessageBoxItem*>(Utils::readNodeFromLayout(
            L::itemFile, MsgBoxItemDataSource::kCellWidth / 2, MsgBoxItemDataSource::kCellHeight / 2));
        // With no row added, row() finds nothing next time either, so a later show tries the
        // layout again.
        if (!item) return;
        // row() looks the node up by this tag; without it every show would read and stack another
        // row.
        item->setTag(kRowTag);
        addChild(item);
    }
    item->setItemInfo(popup, request);
}

// The row ---------------------------------------------------------------------------------------------

PopupMessageBoxItem* PopupMessageBoxItem::create() {
    return eng::autoreleased(new PopupMessageBoxItem());
}

void PopupMessageBoxItem::setItemInfo(PopupMessageBox* popup, IncomingGameRequest* request) {
    popup_ = popup;
    request_ = request;
    if (!request) return;
    if (eng::Node* photo = getMemberNode(L::mSprPhoto)) {
        // A reused row drops the last picture; the layout's silhouette stays under the new one.
        KTImageSprite::replaceIn(photo, KTImageSprite::photoUrl(request->senderId));
    }
    // The sender's name comes from Facebook: it fills the text's mark and is never read as a format.
    node_content::setText(
        getMemberNode(L::mLblMessage),
        shop_texts::formatWithOne(StringTable::String("str_popup_msgbox_msg"), request->senderName));
    node_content::setText(getMemberNode("mLblAction"), StringTable::String("str_popup_msgbox_receive"));
    // Runs after request_ is replaced, because a reused row may still be greyed out from its
    // former gift.
    updateButton();
}

void PopupMessageBoxItem::updateButton() {
    // Without a popup, only the request's own consumed flag decides.
    const bool open = request_ && !request_->consumed && !(popup_ && popup_->isReceiving(request_.get()));
    if (auto* button = dynamic_cast<eng::ControlButton*>(getMemberNode(L::mBtnAction)))
        button->setEnabled(open);
    // The face is a separate node from the button, so it is dimmed by itself, to 64 of 255, about
    // a quarter.
    if (eng::Node* face = getMemberNode(L::mSprAction)) face->setOpacity(open ? 255 : kReceivedOpacity);
}

std::function<void(eng::Ref*)> PopupMessageBoxItem::onResolveControlSelector(
    const std::string& selectorName) {
    if (selectorName == L::onBtnAction) return [this](eng::Ref* sender) { onBtnAction(sender); };
    return NetworkGameObject::onResolveControlSelector(selectorName);
}

void PopupMessageBoxItem::onBtnAction(eng::Ref*) {
    if (!request_ || request_->consumed || !popup_) return;
    if (eng::Node* face = getMemberNode(L::mSprAction)) Utils::pulseButton(face);
    popup_->receiveGift(request_.get());
}
