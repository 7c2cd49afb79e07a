// The invitation popup's rows and reward tiers: the data source over a copy of the friends who do not
// play yet, its cell, the row (picture, name, gold earned, invite button) and one reward tier.
#pragma once

#include <string>
#include <vector>

#include "Classes/data/UserInfo.h"
#include "Classes/frame/GameObject.h"
#include "engine/scene/TableView.h"

class PopupInvite;

class InviteDataSource : public eng::TableViewDataSource {
  public:
    static constexpr float kCellWidth = 430;
    static constexpr float kCellHeight = 106;

    explicit InviteDataSource(PopupInvite* popup);
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    std::vector<UserInfo>& friends() { return friends_; }

  private:
    std::vector<UserInfo> friends_;
    PopupInvite* popup_;  // not owning: the popup owns the data source
};

class PopupInviteItem : public NetworkGameObject {
  public:
    static PopupInviteItem* create();
    const char* className() const override { return "PopupInviteItem"; }

    void setUserInfo(PopupInvite* popup, UserInfo* user);
    void updateButton();
    const UserInfo* getUserInfo() const { return user_; }

    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnAction(eng::Ref* sender);

  private:
    UserInfo* user_ = nullptr;      // not owning: the data source's copy
    PopupInvite* popup_ = nullptr;  // not owning: the row lives inside the popup's list
};

class InviteTableViewCell : public eng::TableViewCell {
  public:
    static constexpr int kRowTag = 1;
    static InviteTableViewCell* create();
    const char* className() const override { return "InviteTableViewCell"; }
    PopupInviteItem* row() const { return dynamic_cast<PopupInviteItem*>(getChildByTag(kRowTag)); }
    void show(PopupInvite* popup, UserInfo* user);
};

class PopupInvitePresent : public NetworkGameObject {
  public:
    static PopupInvitePresent* create();
    const char* className() const override { return "PopupInvitePresent"; }

    /// Tier `tier` (1 to 3): granted (`checked`) and/or the next one to reach (`highlighted`).
    void setState(int tier, bool checked, bool highlighted);
    void setPresent(int jewels);
    /// The invitations the tier needs.
    void setInviteCount(int count);
    bool isChecked() const { return checked_; }
    bool isHighlighted() const { return highlighted_; }

  private:
    bool checked_ = false;
    bool highlighted_ = false;
};
