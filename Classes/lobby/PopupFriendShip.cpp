/*
 * Filters the sorted user list down to usable friends, picks one index at random on entry and
 * fills the labels and sprites from that friend's record. The index in friendIndex_ is the popup's
 * only state: onEnter sets it, and the button or the back key sends it as the dialog's result. It
 * has a meaning only against a list built by candidates(), so the filter and the order there are
 * part of the contract with whoever reads the result.
 */
#include "Classes/lobby/PopupFriendShip.h"

#include <cstdio>

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/server/MyUserInfo.h"
#include "bridge/KTImageDownloader.h"
#include "bridge/KTImageSprite.h"
#include "engine/base/Random.h"

namespace L = layout_contract::friendship;

PopupFriendShip* PopupFriendShip::create() {
    return eng::autoreleased(new PopupFriendShip());
}

// Keeps the order of the source list and drops null entries.
std::vector<AppUserInfo*> PopupFriendShip::candidates() {
    std::vector<AppUserInfo*> friends;
    for (AppUserInfo* u : InfoManager::Inst()->makeSortedAppUserInfoList())
        if (u && !MyUserInfo::Inst()->isMe(u->userId) && !u->getTopCreatureInfo().id.empty())
            friends.push_back(u);
    return friends;
}

const char* PopupFriendShip::gradeFrame(int grade) {
    switch (grade) {
        case 1:
            return "mtype_C.png";
        case 2:
            return "mtype_B.png";
        case 3:
            return "mtype_A.png";
        case 4:
            return "mtype_S.png";
        default:
            return "";
    }
}

void PopupFriendShip::onEnter() {
    DlgMessageBox::onEnter();
    const std::vector<AppUserInfo*> friends = candidates();
    eng::Node* photo = getMemberNode(L::mSprPhoto);
    eng::Node* creature = getMemberNode(L::mCreatureImageSprite);
    eng::Node* grade = getMemberNode(L::mCreatureGradeSprite);
    eng::Node* level = getMemberNode(L::mLblLev);
    if (friends.empty()) {
        friendIndex_ = kNoFriend;
        node_content::setText(getMemberNode(L::mLblTxt), StringTable::String("str_no_friend"));
        node_content::setText(getMemberNode(L::mLblName), "");
        for (eng::Node* n : {creature, grade, level})
            if (n) n->setVisible(false);
        return;
    }
    // The empty list has returned above, so the modulo never divides by zero. With 3 friends a
    // draw of 7 gives index 1.
    friendIndex_ = static_cast<int>(eng::random::uniform32() % friends.size());
    const AppUserInfo& chosen = *friends[friendIndex_];
    node_content::setText(getMemberNode(L::mLblName), chosen.name);
    if (photo) KTImageSprite::createWithKTInfo(photo, KTImageSprite::photoUrl(chosen.userId));

    const CreatureInfo& top = chosen.getTopCreatureInfo();
    // An item with an empty uid counts as an unknown creature: both sprites then stay as the
    // layout made them.
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(top.id);
    if (!item.uid.empty()) {
        node_content::setFrame(creature, item.image + ".png");
        const char* badge = gradeFrame(item.grade);
        // A grade outside 1 to 4 yields "" and hides the badge without asking for a frame; a frame
        // that cannot be set hides it too.
        if (grade) grade->setVisible(*badge != '\0' && node_content::setFrame(grade, badge));
    }
    // Large enough for any 32-bit level: a plus sign, up to 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "+%d", static_cast<int>(top.level));
    node_content::setText(level, text);
}

void PopupFriendShip::onExit() {
    KTImageDownloader::Inst()->cancelAllDownloads();
    DlgMessageBox::onExit();
}

void PopupFriendShip::onBackBtnClicked() {
    onBtnReturnFriendIndex(nullptr);
}

std::function<void(eng::Ref*)> PopupFriendShip::onResolveControlSelector(const std::string& name) {
    if (name == L::onBtnReturnFriendIndex)
        return [this](eng::Ref* sender) { onBtnReturnFriendIndex(sender); };
    return DlgMessageBox::onResolveControlSelector(name);
}

void PopupFriendShip::onBtnReturnFriendIndex(eng::Ref* sender) {
    animatePress(sender, layout_contract::message_box::mSprOk);
    // The index itself is the result code, so 0 means the first friend here and not a plain close.
    sendMessageToHandler(friendIndex_);
}
