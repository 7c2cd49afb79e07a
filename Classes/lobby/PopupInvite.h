// The invitation popup: Facebook friends who do not play yet, each with an invite button. Every
// invitation earns gold; reaching the counts of the three reward tiers earns jewels. A friend may be
// invited again once the invitation period has passed.
#pragma once

#include <string>
#include <vector>

#include "Classes/frame/DlgMessageBox.h"
#include "engine/scene/TableView.h"

class GFTableView;
class InviteDataSource;
class UserInfo;

class PopupInvite : public DlgMessageBox, public eng::TableViewDelegate {
  public:
    static constexpr int kNoTarget = 99999;
    static constexpr float kProgressWidth = 411;

    struct InvitePresentItem {
        std::string uid;
        int inviteCnt = 0;
        int diamond = 0;
    };

    static PopupInvite* create();
    ~PopupInvite() override;
    const char* className() const override { return "PopupInvite"; }

    /// The reward tiers of the game data's "invite" section, in its order.
    static std::vector<InvitePresentItem> readTiers();
    /// The count to reach next from a shown count `count`: the next tier's count, or kNoTarget past the
    /// last tier, below zero, or without exactly three tiers.
    static int getTargetInviteCnt(const std::vector<InvitePresentItem>& tiers, int count);
    int getTargetInviteCnt(int count) const { return getTargetInviteCnt(tiers_, count); }
    /// Friends invited, at most the last tier's count.
    int shownInviteCount() const;
    /// The friend may be invited: never invited, or the invitation period has passed.
    static bool mayInvite(const std::string& userId);

    void onEnter() override;
    void onExit() override;
    /// Count line, gold line, reward tiers and progress bar.
    void updateInfo();
    /// Asks Facebook to send the invitation; the server hears of it only when Facebook has sent it.
    void inviteFriend(const std::string& userId);
    const std::string& getInvitingUserId() const { return invitingUserId_; }

    void scrollViewDidScroll(eng::ScrollView* view) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;
    void onFBSendInviteComplete(bool ok) override;

    const std::vector<InvitePresentItem>& getTiers() const { return tiers_; }
    GFTableView* getTableView() const { return table_; }
    InviteDataSource* getDataSource() const { return dataSource_; }

  private:
    void buildTable();
    void updateRows();
    void applyTexts();

    std::vector<InvitePresentItem> tiers_;
    GFTableView* table_ = nullptr;  // not owning: a child of "mTableViewRoot"
    InviteDataSource* dataSource_ = nullptr;
    std::string invitingUserId_;
    bool inviteSent_ = false;  // "inviteFriend" went to the server and has not been answered
};
