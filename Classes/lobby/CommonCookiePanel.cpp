#include "Classes/lobby/CommonCookiePanel.h"

#include <cstdio>

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "protocol/GF.h"

namespace L = layout_contract::game_ready;

CommonCookiePanel* CommonCookiePanel::create() {
    return eng::autoreleased(new CommonCookiePanel());
}

void CommonCookiePanel::onEnter() {
    NetworkGameObject::onEnter();
    updateCookieSprite();
    updateCookieTxt();
    schedule([this](float) { updateCookieTxt(); }, kTextInterval, kTextSchedule);
}

void CommonCookiePanel::onExit() {
    unscheduleAllCallbacks();
    NetworkGameObject::onExit();
}

void CommonCookiePanel::updateCookieSprite() {
    const int cookies = MyUserInfo::Inst()->getCookie();
    for (int k = 1; k <= L::cookieSprites; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, L::cookieSpriteFormat, k);
        if (eng::Node* sprite = getMemberNode(name)) sprite->setVisible(cookies >= k);
    }
}

void CommonCookiePanel::updateCookieTxt() {
    if (refillPending_) return;
    MyUserInfo* me = MyUserInfo::Inst();
    const GameInfo& info = InfoManager::Inst()->getGameInfo();
    const int cookies = me->getCookie();
    const int cap = info.rechargableCookie;
    char text[32];
    if (cookies > cap) {
        std::snprintf(text, sizeof text, "+%d", cookies - cap);
    } else if (cookies == cap) {
        node_content::setText(getMemberNode(L::mLblTxt), StringTable::String("str_cookie_max"));
        return;
    } else {
        const int left = static_cast<int>(info.cookieRegenInterval) -
                         static_cast<int>(info.serverClock - static_cast<double>(me->getCookieLastUsedAt()));
        if (left < 1) {
            // One request until a cookie response arrives.
            refillPending_ = true;
            ServerRequest::Inst()->reqUpdateCookieCntByAuto();
            std::snprintf(text, sizeof text, "%02d:%02d", 0, 0);
        } else {
            std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
        }
    }
    node_content::setText(getMemberNode(L::mLblTxt), text);
}

void CommonCookiePanel::onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
    NetworkGameObject::onServerResponse(pt, succ, errCode, data);
    if (!succ) return;
    if (pt == GF::PT::updateCookieCnt || pt == GF::PT::updateCookieCntByAuto || pt == GF::PT::recvGameMsg ||
        pt == GF::PT::recvAllGameMsgs) {
        // Cleared before the redraw, as updateCookieTxt() returns at once while it is set. If the
        // countdown has run out again by then, that redraw sends the next request.
        refillPending_ = false;
        updateCookieSprite();
        updateCookieTxt();
    }
}
