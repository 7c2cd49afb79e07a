/*
 * Copies the player's profile into the lobby's top bar. Entry ties the three counters to their
 * labels, schedules updates and shows the profile without counting; afterwards update() moves the
 * counters frame by frame. Successful responses from a fixed list of requests read the profile
 * again, this time with counting. The bar keeps no balance of its own beyond what the counters
 * show.
 */
#include "Classes/lobby/UILobbyTop.h"

#include <cstdio>
#include <cstring>

#include "Classes/data/LevelTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scale9Sprite.h"
#include "protocol/GF.h"

namespace L = layout_contract::lobby_top;

UILobbyTop* UILobbyTop::create() {
    return eng::autoreleased(new UILobbyTop());
}

void UILobbyTop::onEnter() {
    NetworkGameObject::onEnter();
    scheduleUpdate();
    struct Binding {
        AnimateNum& counter;
        const char* label;
    };
    for (const Binding& b :
         {Binding{diamond_, L::mLblDiamond}, Binding{gold_, L::mLblGold}, Binding{soul_, L::mLblSoul}}) {
        // The counters need their labels before the first number is set. A member that is missing
        // or of another type is passed on as null.
        b.counter.setTargetLabel(dynamic_cast<eng::Label*>(getMemberNode(b.label)));
        b.counter.setNumber(0, false);
    }
    refreshMyInfo(false);
}

void UILobbyTop::onExit() {
    unscheduleUpdate();
    NetworkGameObject::onExit();
}

void UILobbyTop::update(float dt) {
    diamond_.update(dt);
    gold_.update(dt);
    soul_.update(dt);
}

void UILobbyTop::refreshMyInfo(bool animate) {
    const MyUserInfo* me = MyUserInfo::Inst();
    // Level and progress are both derived from the same experience value, so the badge and the bar
    // cannot disagree.
    const int exp = me->exp;
    const LevelTable* levels = LevelTable::Inst();
    setLevel(levels->expToLevel(exp), levels->expToNextLevelPercent(exp));
    setDiamond(me->getDiamond(), animate);
    setGold(me->getGold(), animate);
    setSoul(me->getSoul(), animate);
}

void UILobbyTop::setLevel(int level, float fraction) {
    auto* lev = dynamic_cast<eng::LabelBMFont*>(getMemberNode(L::mLblLev));
    auto* percent = dynamic_cast<eng::Label*>(getMemberNode(L::mLblLevPercent));
    auto* progress = dynamic_cast<eng::Scale9Sprite*>(getMemberNode(L::mSprProgress));
    // The badge changes as a whole or not at all: one missing node leaves all three untouched.
    if (!lev || !percent || !progress) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", level);
    lev->setString(text);
    // The cast drops the fraction, so 0.999 reads "99%" and 100% does not show before the level is
    // really full.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(fraction * 100));
    percent->setString(text);
    const eng::Size size = progress->getContentSize();
    // A fraction of 0.5 gives 0.5 * 138 + 20 = 89, and 0 leaves the stub of 20. The height stays
    // as the layout set it.
    progress->setContentSize(eng::Size(fraction * kProgressSpan + kProgressStub, size.height));
}

void UILobbyTop::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    NetworkGameObject::onServerResponse(pt, succ, errCode, data);
    if (!succ) return;
    static const char* const kRefreshing[] = {
        GF::PT::updateGoldByShop, GF::PT::updateDiamondByShop, GF::PT::inviteFriend,
        GF::PT::updateCookieCnt,  GF::PT::gachaCreature,       GF::PT::upgradeFruit,
        GF::PT::todayRewardDate,  GF::PT::levelUpReward,       GF::PT::updateInGameEvent};
    for (const char* name : kRefreshing) {
        if (pt == name) {
            // The numbers come from the profile, not from `data`, so the profile must already hold
            // the new balances when this runs.
            refreshMyInfo(true);
            return;
        }
    }
}
