#include "Classes/server/TitleMainLayer.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "bridge/KwGameUtils.h"

TitleMainLayer* TitleMainLayer::create() {
    return eng::autoreleased(new TitleMainLayer());
}

void TitleMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Title);
    GlobalVars::clearAll();
    leaving_ = false;
}

void TitleMainLayer::onBackBtnClicked() {
    DlgCommonMsgBox::createDialog(this, kTagExitGame, StringTable::String("str_exit_game"),
                                  DlgCommonMsgBox::kOkCancel);
}

std::function<void(eng::Ref*)> TitleMainLayer::onResolveSelector(eng::Ref* target, const std::string& name) {
    namespace L = layout_contract::title;
    if (name == L::onBtnGuestLogin) return [this](eng::Ref* sender) { onBtnGuestLogin(sender); };
    if (name == L::onBtnFacebookLogin) return [this](eng::Ref* sender) { onBtnFacebookLogin(sender); };
    return BaseLayer::onResolveSelector(target, name);
}

void TitleMainLayer::onKwGameMsgBoxResult(int tag, int button) {
    if (tag == kTagExitGame && button == DlgMessageBox::kResultOk)
        KwGameUtils::sharedInstance()->terminateApp();
}

void TitleMainLayer::onBtnGuestLogin(eng::Ref* sender) {
    if (auto* node = dynamic_cast<eng::Node*>(sender)) Utils::doAnimateBtn(node, 1.05f, 0.2f);
    if (eng::Node* face = getMemberNode(layout_contract::title::mSprGuestLogin))
        Utils::doAnimateBtn(face, 1.05f, 0.2f);
    if (leaving_) return;
    leaving_ = true;
    GlobalVars::GuestMode = true;
    ScreenFlow::toTutorialOrLobby(1);
}

void TitleMainLayer::onBtnFacebookLogin(eng::Ref* sender) {
    if (auto* node = dynamic_cast<eng::Node*>(sender)) Utils::doAnimateBtn(node, 1.05f, 0.2f);
    if (leaving_) return;
    leaving_ = true;
    ScreenFlow::toTutorialOrLobby(1);
}
