// The inbox: the cookie gifts friends sent as Facebook requests, newest first, each received on its own
// or all at once; the server credits one cookie per gift. A gift is marked received only when the server
// has credited it, so a refused gift stays in the list and can be received later, and a gift that is
// on its way to the server cannot be sent again.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Classes/data/IncomingGameRequest.h"
#include "Classes/frame/DlgMessageBox.h"
#include "engine/base/Ref.h"
#include "engine/scene/TableView.h"

class GFTableView;
class MsgBoxItemDataSource;

class PopupMessageBox : public DlgMessageBox, public eng::TableViewDelegate {
  public:
    static PopupMessageBox* create();
    ~PopupMessageBox() override;
    const char* className() const override { return "PopupMessageBox"; }

    void onEnter() override;
    void onExit() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    void onBtnRefresh(eng::Ref* sender);
    void onBtnReceiveAll(eng::Ref* sender);
    /// Sends one gift to the server unless it was received already or is on its way.
    void receiveGift(IncomingGameRequest* request);
    /// True while the server has not answered for this gift.
    bool isReceiving(const IncomingGameRequest* request) const;

    /// Rebuilds the list from the kit's pending gifts; "mSprEmpty" shows when there are none.
    void buildTable();

    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;
    void onFBRecvRequestComplete(bool ok) override;

    GFTableView* getTableView() const { return table_; }
    MsgBoxItemDataSource* getDataSource() const { return dataSource_; }

  private:
    void applyTexts();
    /// Every row on the list updates its button.
    void updateRows();
    /// Marks received the waiting gifts of the senders the server credited; frees the rest of `sent`.
    void settle(std::vector<eng::RefPtr<IncomingGameRequest>>& sent, const Json::Value& data, bool succ);

    GFTableView* table_ = nullptr;  // not owning: a child of "mTableViewRoot"
    MsgBoxItemDataSource* dataSource_ = nullptr;
    std::vector<eng::RefPtr<IncomingGameRequest>> sendingOne_;  // gifts of "recvGameMsg" requests in flight
    std::vector<eng::RefPtr<IncomingGameRequest>> sendingAll_;  // gifts of a "recvAllGameMsgs" in flight
};
