#include "Classes/lobby/LobbyMainLayer.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "bridge/KwGameUtils.h"

LobbyMainLayer* LobbyMainLayer::create() {
    return eng::autoreleased(new LobbyMainLayer());
}

void LobbyMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Lobby);
    leaving_ = false;
}

void LobbyMainLayer::onBackBtnClicked() {
    DlgCommonMsgBox::createDialog(this, kTagExitGame, StringTable::String("str_exit_game"),
                                  DlgCommonMsgBox::kOkCancel);
}

std::function<void(eng::Ref*)> LobbyMainLayer::onResolveSelector(eng::Ref* target, const std::string& name) {
    namespace L = layout_contract::lobby;
    if (name == L::onBtnReady) return [this](eng::Ref* sender) { onBtnReady(sender); };
    if (name == L::onBtnSetting) return [this](eng::Ref* sender) { onBtnSetting(sender); };
    return BaseLayer::onResolveSelector(target, name);
}

void LobbyMainLayer::onKwGameMsgBoxResult(int tag, int button) {
    if (tag == kTagExitGame && button == DlgMessageBox::kResultOk)
        KwGameUtils::sharedInstance()->terminateApp();
}

void LobbyMainLayer::onBtnReady(eng::Ref* sender) {
    if (auto* node = dynamic_cast<eng::Node*>(sender)) Utils::doAnimateBtn(node, 1.05f, 0.2f);
    if (leaving_) return;
    leaving_ = true;
    ScreenFlow::toLoading();
}

void LobbyMainLayer::onBtnSetting(eng::Ref* sender) {
    if (auto* node = dynamic_cast<eng::Node*>(sender)) Utils::doAnimateBtn(node, 1.05f, 0.2f);
    DlgCommonMsgBox::createDialog(this, 0, StringTable::String("str_option_title"), DlgCommonMsgBox::kOkOnly);
}
