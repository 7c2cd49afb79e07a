/*
 * Shows the top score and trades a successful Facebook post for bonus souls. OK starts the post,
 * its completion requests the souls, and the server's answer brings the bonus message and a log
 * entry. The opacity of OK tells whether a post can still earn the bonus, while soulRequested_
 * ties the answer to this popup's own request.
 */
#include "Classes/lobby/PopupBestScore.h"

#include <string>

#include "Classes/data/DataManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGameWebLog.h"
#include "protocol/GF.h"

namespace L = layout_contract::best_score;

PopupBestScore* PopupBestScore::create() {
    return eng::autoreleased(new PopupBestScore());
}

void PopupBestScore::onEnter() {
    DlgMessageBox::onEnter();
    // Read once on entering, so the label and the later request agree: a setting of 5 shows "+5"
    // and requests 5 souls.
    shareBonus_ = Singleton<DataManager>::instance()->getSettingInt(SettingKey::kGameShare);
    soulRequested_ = false;
    node_content::setText(getMemberNode(L::mScoreLabelBMFont),
                          Utils::convertToMoney(MyUserInfo::Inst()->topScore));
    node_content::setText(getMemberNode(L::mTopScoreTextLabel), StringTable::String("str_topscore_text"));
    node_content::setText(getMemberNode(L::mLblBonusSoul), "+" + std::to_string(shareBonus_));
    if (eng::Node* ok = getMemberNode(layout_contract::message_box::mSprOk)) ok->setOpacity(kOkReady);
}

void PopupBestScore::onBtnOk(eng::Ref* sender) {
    eng::Node* ok = getMemberNode(layout_contract::message_box::mSprOk);
    if (ok && ok->getOpacity() != kOkReady) return;
    animatePress(sender, layout_contract::message_box::mSprOk);
    MyUserInfo* me = MyUserInfo::Inst();
    FBManager::Inst()->postWall(me->topFloor, me->topScore);
}

void PopupBestScore::onFBPostWallComplete(bool success) {
    // The opacity is tested again because OK stays ready until a post succeeds: of two posts under
    // way, the second success finds OK at 128 and requests nothing.
    eng::Node* ok = getMemberNode(layout_contract::message_box::mSprOk);
    // A failed post changes nothing: OK can be pressed again.
    if (!success || (ok && ok->getOpacity() != kOkReady)) return;
    if (ok) ok->setOpacity(kOkDimmed);
    // Set before the request goes out, so that the answer finds it set however soon it comes.
    soulRequested_ = true;
    ServerRequest::Inst()->reqUpdateSoul(shareBonus_);
}

void PopupBestScore::onServerResponse(std::string pt, bool succ, int errCode, Json::Value payload) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, payload);
    // Answers to soul updates sent from elsewhere stop here, after the base class has handled
    // them.
    if (pt != GF::PT::updateSoul || !succ || !soulRequested_) return;
    soulRequested_ = false;
    DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_newscore_bonus_soul"),
                                  DlgCommonMsgBox::kOkOnly);
    MyUserInfo* me = MyUserInfo::Inst();
    const std::string soul = std::to_string(me->getSoul());
    KwGameWebLog::sharedInstance()->log("post_topscore", "user_id", me->userId.c_str(), "fb_user_name",
                                        me->fbUserName.c_str(), "soul", soul.c_str(), nullptr);
}
