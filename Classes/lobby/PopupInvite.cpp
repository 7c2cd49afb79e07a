/*
 * Takes an invitation through two answers: Facebook first reports that it was sent, and only then
 * does the same user id go to the server. invitingUserId_ marks the wait for Facebook and
 * inviteSent_ the wait for the server; inviteFriend refuses a new invitation while either is set.
 * On entering, the tiers must be read before the labels are filled, since the target count, the
 * reward nodes and the cap on the shown count come from tiers_. A successful server answer updates
 * the row buttons and the counts, then writes a log entry.
 */
#include "Classes/lobby/PopupInvite.h"

#include <algorithm>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/OrderedCatalogue.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/InviteDataSource.h"
#include "Classes/lobby/LocalizedLabels.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KTImageDownloader.h"
#include "bridge/KwGameWebLog.h"
#include "engine/scene/Scale9Sprite.h"
#include "protocol/GF.h"

namespace L = layout_contract::invite;

namespace {

constexpr int kTierCount = 3;
constexpr float kScrollBarSpan = 458, kScrollBarBase = -208;

const std::vector<localized_labels::Entry>& texts() {
    static const std::vector<localized_labels::Entry> entries = {{"mLblTitle", "str_popup_invite_title"}};
    return entries;
}

}  // namespace

PopupInvite* PopupInvite::create() {
    return eng::autoreleased(new PopupInvite());
}

PopupInvite::~PopupInvite() {
    // Done here as well as in onExit, because the observer's lambda holds a bare this.
    localized_labels::forget(this);
    delete dataSource_;
}

std::vector<PopupInvite::InvitePresentItem> PopupInvite::readTiers() {
    std::vector<InvitePresentItem> tiers;
    forEachCatalogueRow(
        Singleton<DataManager>::instance()->getInvite(), [&tiers](const std::string&, const eng::Value& row) {
            tiers.push_back({row["uid"].asString(), row["invite_cnt"].asInt(), row["diamond"].asInt()});
        });
    return tiers;
}

int PopupInvite::getTargetInviteCnt(const std::vector<InvitePresentItem>& tiers, int count) {
    if (tiers.size() != kTierCount || count < 0) return kNoTarget;
    // The comparison is strict, so a reached tier gives way to the next: with counts 10, 20 and
    // 30, a count of 10 returns 20 and a count of 30 returns kNoTarget. This relies on the tiers
    // being in ascending order.
    for (const InvitePresentItem& tier : tiers)
        if (count < tier.inviteCnt) return tier.inviteCnt;
    return kNoTarget;
}

int PopupInvite::shownInviteCount() const {
    const int invited = static_cast<int>(MyUserInfo::Inst()->getInviteFriend().size());
    // The last tier is taken as the highest: with a last tier of 30, 34 invited friends are shown
    // as 30.
    return tiers_.empty() ? invited : std::min(invited, tiers_.back().inviteCnt);
}

bool PopupInvite::mayInvite(const std::string& userId) {
    auto& invited = MyUserInfo::Inst()->getInviteFriend();
    auto it = invited.find(userId);
    if (it == invited.end()) return true;
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    // The period is added without conversion, so it is in the clock's own unit, not a number of
    // days. With a timestamp of 1000 and a period of 500 the friend can be invited again from 1500
    // on, that moment included.
    return info.serverClock >= static_cast<double>(static_cast<int>(it->second.timestamp)) +
                                   static_cast<double>(static_cast<int>(info.invitationExpireDay));
}

void PopupInvite::onEnter() {
    DlgMessageBox::onEnter();
    tiers_ = readTiers();
    applyTexts();
    updateInfo();
    buildTable();
    localized_labels::observe(this, [this] {
        applyTexts();
        updateInfo();
        if (table_) table_->reloadData();
    });
}

void PopupInvite::onExit() {
    localized_labels::forget(this);
    KTImageDownloader::Inst()->cancelAllDownloads();
    DlgMessageBox::onExit();
}

void PopupInvite::applyTexts() {
    localized_labels::apply(members_, texts());
}

void PopupInvite::updateInfo() {
    const int shown = shownInviteCount();
    node_content::setText(
        getMemberNode(L::mLblMsg),
        localized_labels::formatInts(StringTable::String("str_popup_invite_friend_invite_cnt"),
                                     {shown, getTargetInviteCnt(shown)}));
    const int gold = InfoManager::Inst()->getGameInfo().invitePresentGold;
    node_content::setText(
        getMemberNode(L::mLblInfo),
        shop_texts::formatWithOne(StringTable::String("str_popup_invite_info"), Utils::convertToMoney(gold)));

    PopupInvitePresent* presents[kTierCount];
    // The tiers are filled in all together or not at all, since the loops below index tiers_ and
    // call through each pointer unchecked.
    bool all = tiers_.size() == kTierCount;
    for (int k = 0; k < kTierCount; ++k) {
        presents[k] = dynamic_cast<PopupInvitePresent*>(getMemberNode(L::mInvitePresent[k]));
        all = all && presents[k];
    }
    if (all) {
        for (int k = 0; k < kTierCount; ++k) {
            presents[k]->setPresent(tiers_[k].diamond);
            presents[k]->setInviteCount(tiers_[k].inviteCnt);
            presents[k]->setState(k + 1, false, k == 0);
        }
        const auto& granted = MyUserInfo::Inst()->getInvitePresent();
        int k = 0;
        // Stops at the first tier not granted. With the first two granted, k ends at 2 and the
        // third node becomes the current one; with all three granted, k is 3 and no node is
        // current.
        while (k < kTierCount && granted.count(tiers_[k].uid)) {
            presents[k]->setState(k + 1, true, false);
            ++k;
        }
        if (k < kTierCount) presents[k]->setState(k + 1, false, true);
    }

    if (auto* bar = dynamic_cast<eng::Scale9Sprite*>(getMemberNode(L::mSprProgress))) {
        // The bar shows progress within the current ten: 17 gives r = 7 and a width of 0.7 * 411 =
        // 287.7, while 0, 10 and 20 hide it.
        const int r = shown % 10;
        bar->setVisible(r != 0);
        if (r != 0)
            bar->setPreferredSize(eng::Size(r / 10.0f * kProgressWidth, bar->getPreferredSize().height));
    }
}

void PopupInvite::buildTable() {
    if (table_) {
        // The old table goes first, because it was filled with the data source that is deleted
        // below.
        table_->removeFromParent(true);
        table_ = nullptr;
    }
    delete dataSource_;
    dataSource_ = new InviteDataSource(this);
    eng::Node* root = getMemberNode(L::mTableViewRoot);
    if (!root) return;
    table_ = GFTableView::fill(root, dataSource_, this, eng::ScrollView::Direction::Vertical,
                               TouchPriorityManager::Inst()->lastPriority());
    if (eng::Node* bar = getMemberNode(L::mScrollBar)) bar->setVisible(table_->minContainerOffset().y < 0);
}

void PopupInvite::scrollViewDidScroll(eng::ScrollView* view) {
    eng::Node* bar = getMemberNode(L::mScrollBar);
    if (!bar || !view) return;
    const float minY = view->minContainerOffset().y;
    // A list that fits does not scroll: the bar stays at the top.
    const float share = minY < 0 ? view->getContentOffset().y / minY : 1.0f;
    // At offset minY the bar stands at 458 - 208 = 250, its top; at offset 0 it stands at -208,
    // its bottom.
    bar->setPositionY(share * kScrollBarSpan + kScrollBarBase);
}

void PopupInvite::inviteFriend(const std::string& userId) {
    if (!invitingUserId_.empty() || inviteSent_) return;  // one invitation at a time
    // Stored before the call, so that a completion arriving during it would still find the id.
    invitingUserId_ = userId;
    FBManager::Inst()->inviteFriend(userId);
}

void PopupInvite::onFBSendInviteComplete(bool ok) {
    if (invitingUserId_.empty()) return;
    const std::string userId = invitingUserId_;
    invitingUserId_.clear();
    // Refused or cancelled by Facebook: the server never hears of it, so it earns nothing.
    if (ok && ServerRequest::Inst()->reqInviteFriend(userId)) inviteSent_ = true;
}

void PopupInvite::updateRows() {
    if (!table_ || !dataSource_) return;
    for (unsigned i = 0; i < dataSource_->friends().size(); ++i)
        if (auto* cell = dynamic_cast<InviteTableViewCell*>(table_->cellAtIndex(i)))
            if (PopupInviteItem* row = cell->row()) row->updateButton();
}

void PopupInvite::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, data);
    if (pt != GF::PT::inviteFriend || !inviteSent_) return;
    // Cleared before succ is checked, so a refused invitation also lets the next one start.
    inviteSent_ = false;
    if (!succ) return;
    updateRows();
    updateInfo();
    MyUserInfo* me = MyUserInfo::Inst();
    const int invited = static_cast<int>(me->getInviteFriend().size());
    const int last = tiers_.empty() ? 0 : tiers_.back().inviteCnt;
    const std::string count = std::to_string(invited);
    // Only full tens up to the last tier are logged as a reward: with a last tier of 30, 20 gives
    // "20", while 25 and 40 give an empty string.
    const std::string reward = invited >= 1 && invited <= last && invited % 10 == 0 ? count : std::string();
    KwGameWebLog::sharedInstance()->log("invite_friend", "user_id", me->userId.c_str(), "fb_user_name",
                                        me->fbUserName.c_str(), "invite_cnt", count.c_str(), "invite_reward",
                                        reward.c_str(), nullptr);
}
