#include "Classes/lobby/PopupMessageBox.h"

#include <algorithm>

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/LocalizedLabels.h"
#include "Classes/lobby/MsgBoxItemDataSource.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KTImageDownloader.h"
#include "protocol/GF.h"

namespace L = layout_contract::message_inbox;

namespace {

constexpr const char* kRebuildKey = "PopupMessageBox.rebuild";
constexpr float kRebuildDelay = 0.01f;

const std::vector<localized_labels::Entry>& texts() {
    static const std::vector<localized_labels::Entry> entries = {
        {"mLblTitle", "str_popup_msgbox_title"},
        {"mLblRefresh", "str_popup_msgbox_refresh"},
        {"mLblReceiveAll", "str_popup_msgbox_receive_all"},
        {"mLblEmpty", "str_popup_msgbox_empty"}};
    return entries;
}

// Sets the flag on the shared request object, which the checks here read, and tells FBManager by
// request id.
void markReceived(IncomingGameRequest* request) {
    request->consumed = true;
    FBManager::Inst()->markRequestConsumed(request->requestId);
}

}  // namespace

PopupMessageBox* PopupMessageBox::create() {
    return eng::autoreleased(new PopupMessageBox());
}

PopupMessageBox::~PopupMessageBox() {
    localized_labels::forget(this);
    delete dataSource_;
}

void PopupMessageBox::applyTexts() {
    localized_labels::apply(members_, texts());
    const GameInfo& info = InfoManager::Inst()->getGameInfo();
    // The expiry is held in seconds and shown in whole days: 604800 / 86400 gives 7, and any
    // remainder is dropped.
    node_content::setText(getMemberNode(L::mLblInfo),
                          localized_labels::formatInts(StringTable::String("str_popup_msgbox_info"),
                                                       {static_cast<int>(info.messageExpireDay) / 86400,
                                                        static_cast<int>(info.messageLimit)}));
}

void PopupMessageBox::onEnter() {
    DlgMessageBox::onEnter();
    buildTable();
    applyTexts();
    localized_labels::observe(this, [this] {
        applyTexts();
        if (table_) table_->reloadData();
    });
}

void PopupMessageBox::onExit() {
    localized_labels::forget(this);
    unschedule(kRebuildKey);
    KTImageDownloader::Inst()->cancelAllDownloads();
    DlgMessageBox::onExit();
}

std::function<void(eng::Ref*)> PopupMessageBox::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnRefresh) return [this](eng::Ref* sender) { onBtnRefresh(sender); };
    if (selectorName == L::onBtnReceiveAll) return [this](eng::Ref* sender) { onBtnReceiveAll(sender); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupMessageBox::buildTable() {
    if (table_) {
        table_->removeFromParent(true);
        table_ = nullptr;
    }
    delete dataSource_;
    dataSource_ = new MsgBoxItemDataSource(this);
    // Set before the root is checked, so the empty notice is right even in a layout without a
    // table root.
    if (eng::Node* empty = getMemberNode(L::mSprEmpty)) empty->setVisible(dataSource_->requests().empty());
    eng::Node* root = getMemberNode(L::mTableViewRoot);
    if (!root) return;
    table_ = GFTableView::fill(root, dataSource_, this, eng::ScrollView::Direction::Vertical,
                               TouchPriorityManager::Inst()->lastPriority());
}

bool PopupMessageBox::isReceiving(const IncomingGameRequest* request) const {
    auto has = [request](const std::vector<eng::RefPtr<IncomingGameRequest>>& list) {
        // Gifts are compared by object, not by sender, so two gifts from one friend are tracked
        // separately.
        return std::any_of(list.begin(), list.end(), [request](const auto& r) { return r.get() == request; });
    };
    return has(sendingOne_) || has(sendingAll_);
}

void PopupMessageBox::receiveGift(IncomingGameRequest* request) {
    if (!request || request->consumed || isReceiving(request)) return;
    // Queued in the order of sending, which onServerResponse relies on, and before updateRows, so
    // that isReceiving already covers this gift.
    sendingOne_.push_back(request);
    ServerRequest::Inst()->reqRecvGameMsg(request->senderId);
    updateRows();
}

void PopupMessageBox::onBtnReceiveAll(eng::Ref*) {
    if (eng::Node* face = getMemberNode(L::mSprReceiveAll)) {
        face->setScale(1);
        Utils::pulseButton(face);
    }
    std::vector<eng::RefPtr<IncomingGameRequest>> gifts;
    std::vector<std::string> senders;
    for (const auto& request : InfoManager::Inst()->makeSortedMsgInfo()) {
        if (request->consumed || isReceiving(request.get())) continue;
        gifts.push_back(request);
        senders.push_back(request->senderId);
    }
    if (gifts.empty()) return;
    sendingAll_.insert(sendingAll_.end(), gifts.begin(), gifts.end());
    ServerRequest::Inst()->reqRecvAllGameMsgs(static_cast<int>(gifts.size()), senders);
    updateRows();
}

void PopupMessageBox::onBtnRefresh(eng::Ref*) {
    if (eng::Node* face = getMemberNode(L::mSprRefresh)) {
        face->setScale(1);
        Utils::pulseButton(face);
    }
    FBManager::Inst()->getRequests(true);
}

void PopupMessageBox::onFBRecvRequestComplete(bool ok) {
    if (!ok) return;
    // Rebuilding from a timer keeps the table and its data source from being replaced inside
    // Facebook's callback. The key lets onExit cancel the timer, whose lambda holds a bare this.
    scheduleOnce([this](float) { buildTable(); }, kRebuildDelay, kRebuildKey);
}

void PopupMessageBox::settle(std::vector<eng::RefPtr<IncomingGameRequest>>& sent, const Json::Value& data,
                             bool succ) {
    if (succ) {
        // Answer data that is not an object is treated like a missing list, because looking up a
        // key in it would be an error.
        const Json::Value& credited =
            data.isObject() ? data[GF::Key::recvUserIds] : Json::Value::nullSingleton();
        if (!credited.isArray()) {
            // A server that does not name the senders credited every gift sent.
            for (const auto& r : sent) markReceived(r.get());
        } else {
            // Each name settles one gift. If A, A, B were sent and the server names A and B, the
            // first A and B are marked and the second A stays unreceived; an empty array marks
            // none.
            for (const Json::Value& sender : credited) {
                if (!sender.isString()) continue;
                for (const auto& r : sent)
                    if (!r->consumed && r->senderId == sender.asString()) {
                        markReceived(r.get());
                        break;
                    }
            }
        }
    }
    // Emptied on failure too, so refused gifts can be sent again, and before updateRows, so
    // isReceiving is already false for them.
    sent.clear();
    updateRows();
}

void PopupMessageBox::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    if (pt == GF::PT::recvGameMsg && !sendingOne_.empty()) {
        // Answers arrive in the order the requests left; this one is for the oldest gift on its way.
        std::vector<eng::RefPtr<IncomingGameRequest>> front = {sendingOne_.front()};
        // Taken off the queue before settling, since settle only clears the one-gift list it is
        // passed; that list keeps the request alive.
        sendingOne_.erase(sendingOne_.begin());
        settle(front, data, succ);
    } else if (pt == GF::PT::recvAllGameMsgs && !sendingAll_.empty()) {
        settle(sendingAll_, data, succ);
    }
}

void PopupMessageBox::updateRows() {
    if (!table_ || !dataSource_) return;
    // The cast yields null for an index without a cell, so such rows are skipped.
    for (unsigned i = 0; i < dataSource_->requests().size(); ++i)
        if (auto* cell = dynamic_cast<MsgBoxItemTableViewCell*>(table_->cellAtIndex(i)))
            if (PopupMessageBoxItem* row = cell->row()) row->updateButton();
}
