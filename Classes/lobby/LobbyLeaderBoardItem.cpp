#include "Classes/lobby/LobbyLeaderBoardItem.h"

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/lobby/ReplayViewer.h"

#include <cmath>
#include <cstdio>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/data/UserInfo.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KTImageSprite.h"
#include "engine/scene/ControlButton.h"
#include "protocol/GF.h"

namespace L = layout_contract::lobby_leaderboard_item;
using node_content::setText;

namespace {

// Given to ranks from 4 up; ranks up to 3 keep the layout's own colour.
const eng::Color3B kLowRankColour(254, 235, 220);
const eng::Color3B kFriendNameColour(0, 0, 0);

void pressed(eng::Ref* sender) {
    Utils::pulseButton(sender);
}

}  // namespace

LobbyLeaderBoardItem* LobbyLeaderBoardItem::create() {
    return eng::autoreleased(new LobbyLeaderBoardItem());
}

void LobbyLeaderBoardItem::onEnter() {
    NetworkGameObject::onEnter();
    // The player's own row has no countdown, so it needs no frame updates.
    if (!isMe_) scheduleUpdate();
}

void LobbyLeaderBoardItem::onExit() {
    unscheduleUpdate();
    NetworkGameObject::onExit();
}

std::function<void(eng::Ref*)> LobbyLeaderBoardItem::onResolveControlSelector(
    const std::string& selectorName) {
    if (selectorName == L::onBtnAction) return [this](eng::Ref* sender) { onBtnAction(sender); };
    if (selectorName == L::onBtnProfile) return [this](eng::Ref* sender) { onBtnProfile(sender); };
    if (selectorName == L::onBtnWatch) return [this](eng::Ref* sender) { onBtnWatch(sender); };
    return NetworkGameObject::onResolveControlSelector(selectorName);
}

std::string LobbyLeaderBoardItem::userId() const {
    return user_ ? user_->userId : std::string();
}

void LobbyLeaderBoardItem::setUserInfo(LobbyMainLayer* lobby, AppUserInfo* user) {
    user_ = user;
    lobby_ = lobby;
    if (!user_) return;
    isMe_ = MyUserInfo::Inst()->isMe(user_->userId);
    changeAnimation(isMe_ ? L::meTimeline : L::otherTimeline);

    // A friend without a picture keeps the layout's silhouette: the photo comes as a child. A guest's
    // made-up id has no picture to ask for.
    eng::Node* photo = getMemberNode(L::mSprPhoto);
    if (photo && !user_->userId.empty() && !(isMe_ && GlobalVars::GuestMode))
        KTImageSprite::createWithKTInfo(photo, KTImageSprite::photoUrl(user_->userId));

    const CreatureInfo& top = user_->getTopCreatureInfo();
    const ShopCreatureItem& creature = InfoManager::Inst()->getCreatureItemById(top.id);
    if (!creature.image.empty()) node_content::setFrame(getMemberNode(L::mSprChar), creature.image + ".png");

    const int rank = user_->rank;
    eng::Node* ranking = getMemberNode(L::mLblRanking);
    setText(ranking, std::to_string(rank));
    if (ranking && rank > kPodium) ranking->setColor(kLowRankColour);
    const int badge = rank >= 1 && rank <= kPodium ? rank : 0;
    node_content::setFrame(getMemberNode(L::mSprRankingBG),
                           "lobby_ranking_" + std::to_string(badge) + ".png");

    eng::Node* name = getMemberNode(L::mLblName);
    setText(name, user_->name.empty() ? StringTable::String("str_lobby_unnamed_friend") : user_->name);
    if (name && !isMe_) name->setColor(kFriendNameColour);
    setText(getMemberNode(L::mLblFloor), std::to_string(static_cast<int>(user_->topFloor)));
    // "Best 12F" reads as one line whatever the figure's width and the language's words.
    node_content::lineUp({getMemberNode(L::mLblBestFloorTitle), getMemberNode(L::mLblFloor),
                          getMemberNode(L::mLblFloorUnit)},
                         4);

    if (eng::Node* watch = getMemberNode(L::mBtnWatch)) watch->setVisible(!isMe_);
    updateGameMsg();
    updateBtn(false);
}

// Three cases: the player's own empty message shows a prompt in place of the text, another user's
// empty message shows a default sentence built around the name, and a written message shows as it
// is. Both nodes are switched each time, so the method can be called again after the message
// changes.
void LobbyLeaderBoardItem::updateGameMsg() {
    eng::Node* message = getMemberNode(L::mLblGameMsg);
    eng::Node* notice = getMemberNode(L::mRootGameMsgNotice);
    if (!message || !notice || !user_) return;
    const std::string& text = user_->gameMsg;
    if (isMe_ && text.empty()) {
        notice->setVisible(true);
        message->setVisible(false);
        setText(getMemberNode(L::mLblGameMsgNotice), StringTable::String("str_lobby_gamemsg_msg"));
        return;
    }
    notice->setVisible(false);
    message->setVisible(true);
    if (!text.empty()) {
        setText(message, text);
    } else {
        const std::string name =
            user_->name.empty() ? StringTable::String("str_lobby_unnamed_friend") : user_->name;
        setText(message, shop_texts::formatWithOne(StringTable::String("str_lobby_default_gamemsg"), name));
    }
}

// Works the cooldown out afresh from the recorded send. With a send at 1000, an interval of 3600
// and a server clock of 1600, the next send is due at 4600 and 3000 seconds remain, shown as
// 50:00. A friend without a recorded send can be sent to at once.
void LobbyLeaderBoardItem::updateBtn(bool forceEnable) {
    eng::Node* leftTime = getMemberNode(L::mLblLeftTime);
    if (leftTime) leftTime->setVisible(false);
    // Cleared before the early return, so the player's own row is never left cooling.
    cooling_ = false;
    if (isMe_ || !user_) return;

    bool canSend = true;
    auto& sent = MyUserInfo::Inst()->getSendCookieInfo();
    const auto last = sent.find(user_->userId);
    if (last != sent.end()) {
        GameInfo& info = InfoManager::Inst()->getGameInfo();
        // The sum is taken in double, so a large timestamp plus the interval cannot overflow an
        // int.
        nextSendTime_ = static_cast<double>(static_cast<int>(last->second.timestamp)) +
                        static_cast<double>(static_cast<int>(info.cookieSendInterval));
        const double now = static_cast<int>(info.serverClock);
        if (now < nextSendTime_) {
            canSend = false;
            remaining_ = nextSendTime_ - now;
        }
    }
    if (forceEnable) {
        canSend = true;
        remaining_ = 0;
    }
    cooling_ = !canSend;
    if (auto* button = dynamic_cast<eng::ControlButton*>(getMemberNode(L::mBtnAction)))
        button->setEnabled(canSend);
    if (leftTime) leftTime->setVisible(!canSend);
    node_content::setFrame(getMemberNode(L::mSprSend),
                           canSend ? "lobby_button_arrow.png" : "lobby_button_arrow2.png");
    if (cooling_) showLeftTime();
}

void LobbyLeaderBoardItem::update(float dt) {
    NetworkGameObject::update(dt);
    if (!cooling_) return;
    // Counted on the server clock, so time spent away from the lobby counts as well.
    remaining_ = nextSendTime_ - InfoManager::Inst()->getGameInfo().serverClock;
    if (remaining_ <= 0) {
        // Forcing the button on also clears cooling_, so later frames return early.
        updateBtn(true);
        return;
    }
    showLeftTime();
}

std::string LobbyLeaderBoardItem::leftTimeText(double remainingSeconds) {
    // Whole seconds left, rounded up: the label never reads 00:00 while the button is still off.
    const int seconds = remainingSeconds > 0 ? static_cast<int>(std::ceil(remainingSeconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void LobbyLeaderBoardItem::showLeftTime() {
    setText(getMemberNode(L::mLblLeftTime), leftTimeText(remaining_));
}

void LobbyLeaderBoardItem::onBtnAction(eng::Ref* sender) {
    pressed(sender);
    if (!user_) return;
    if (isMe_) {
        if (lobby_) lobby_->showGameMessage();
        return;
    }
    if (cooling_ || sendStarted_ || rewardPending_) return;  // one cookie at a time per friend
    // Set before the call, so that a completion arriving from inside it would still find the flag.
    sendStarted_ = true;
    FBManager::Inst()->sendCookie(user_->userId);
}

void LobbyLeaderBoardItem::onBtnProfile(eng::Ref* sender) {
    pressed(sender);
    if (lobby_ && user_) lobby_->showUserProfile(user_->userId);
}

void LobbyLeaderBoardItem::onBtnWatch(eng::Ref* sender) {
    pressed(sender);
    if (!user_ || isMe_ || watchPending_) return;
    watchPending_ = ServerRequest::Inst()->reqBestReplay(user_->userId);
}

void LobbyLeaderBoardItem::onFBSendCookieComplete(bool success) {
    // The callback names no user; sendStarted_ tells whether this row is the one that asked.
    if (sendStarted_ && success && user_) {
        // The reward is awaited only when the request went out; otherwise the row is free for
        // another try.
        if (ServerRequest::Inst()->reqSendCookie(user_->userId)) rewardPending_ = true;
    }
    sendStarted_ = false;
}

void LobbyLeaderBoardItem::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    NetworkGameObject::onServerResponse(pt, succ, errCode, data);
    if (pt == GF::PT::bestReplay && watchPending_) {
        watchPending_ = false;
        // A refusal (no verified game this week, not a friend, too many fetches) has had the common
        // error box; a replay that came but cannot be shown says why.
        std::string whyKey;
        if (succ && data.isObject() && data[GF::Key::userId].isString() &&
            data[GF::Key::userId].asString() == userId() &&
            !ReplayViewer::openBase64(data[GF::Key::replay], &whyKey))
            DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String(whyKey), DlgCommonMsgBox::kOkOnly);
        return;
    }
    if (pt != GF::PT::sendCookie) return;
    if (!succ) {
        // Refused: this row's cookie earns nothing, and a later cookie of another row pays only once.
        rewardPending_ = false;
        return;
    }
    if (rewardPending_) {
        rewardPending_ = false;
        ServerRequest::Inst()->reqUpdateSoul(
            Singleton<DataManager>::instance()->getSettingInt("setting_send_cookie_reward_soul"));
    }
    updateBtn(false);
}
