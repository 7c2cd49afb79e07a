// The inbox's rows: the data source over a copy of the sorted gifts, its cell, and the row itself (the
// sender's picture, a line naming the sender, and the receive button).
#pragma once

#include <string>
#include <vector>

#include "Classes/data/IncomingGameRequest.h"
#include "Classes/frame/GameObject.h"
#include "engine/base/Ref.h"
#include "engine/scene/TableView.h"

class PopupMessageBox;

class MsgBoxItemDataSource : public eng::TableViewDataSource {
  public:
    static constexpr float kCellWidth = 440;
    static constexpr float kCellHeight = 106;

    explicit MsgBoxItemDataSource(PopupMessageBox* popup);
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    const std::vector<eng::RefPtr<IncomingGameRequest>>& requests() const { return requests_; }

  private:
    std::vector<eng::RefPtr<IncomingGameRequest>> requests_;
    PopupMessageBox* popup_;  // not owning: the popup owns the data source
};

class PopupMessageBoxItem : public NetworkGameObject {
  public:
    static PopupMessageBoxItem* create();
    const char* className() const override { return "PopupMessageBoxItem"; }

    void setItemInfo(PopupMessageBox* popup, IncomingGameRequest* request);
    /// Greys the button out for a gift received or on its way.
    void updateButton();
    IncomingGameRequest* getRequest() const { return request_.get(); }

    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnAction(eng::Ref* sender);

  private:
    eng::RefPtr<IncomingGameRequest> request_;
    PopupMessageBox* popup_ = nullptr;  // not owning: the row lives inside the popup's list
};

class MsgBoxItemTableViewCell : public eng::TableViewCell {
  public:
    static constexpr int kRowTag = 1;
    static MsgBoxItemTableViewCell* create();
    const char* className() const override { return "MsgBoxItemTableViewCell"; }
    PopupMessageBoxItem* row() const { return dynamic_cast<PopupMessageBoxItem*>(getChildByTag(kRowTag)); }
    void show(PopupMessageBox* popup, IncomingGameRequest* request);
};
