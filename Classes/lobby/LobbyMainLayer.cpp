#include "Classes/lobby/LobbyMainLayer.h"

#include <algorithm>
#include <cstdio>

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/UILobbyTop.h"
#include "Classes/lobby/UIMissionBar.h"
#include "Classes/server/MissionManager.h"
#include "bridge/KwGameUtils.h"

namespace {

using node_content::setText;

constexpr const char* kSeasonKey = "lobby.season";
constexpr float kSeasonRefreshSeconds = 60.0f;

std::string format(const char* pattern, int a, int b = 0, int c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

}  // namespace

LobbyMainLayer* LobbyMainLayer::create() {
    return eng::autoreleased(new LobbyMainLayer());
}

void LobbyMainLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Lobby);
    leaving_ = false;
    // The first step of the lobby's notices: load (or draw) the day's mission, then show it.
    MissionManager::Inst()->loadMissionAndIsNewMission();
    refreshMyInfo();
    updateNextScoreDay();
    schedule([this](float) { updateNextScoreDay(); }, kSeasonRefreshSeconds, kSeasonKey);
}

void LobbyMainLayer::refreshMyInfo() {
    namespace L = layout_contract::lobby;
    if (auto* top = dynamic_cast<UILobbyTop*>(getMemberNode(L::mTop))) top->refreshMyInfo(false);
    if (auto* mission = dynamic_cast<UIMissionBar*>(getMemberNode(L::mUIMissionBar)))
        mission->updateMissionInfo();
}

void LobbyMainLayer::updateNextScoreDay() {
    namespace L = layout_contract::lobby;
    eng::Node* day = getMemberNode(L::mLblSeasonRankingDay);
    eng::Node* hour = getMemberNode(L::mLblSeasonRankingHour);
    eng::Node* min = getMemberNode(L::mLblSeasonRankingMin);
    if (!day || !hour || !min) return;
    const GameInfo& info = InfoManager::Inst()->getGameInfo();
    const int elapsed =
        static_cast<int>(info.serverClock - static_cast<double>(static_cast<int>(info.serverTime)));
    const int remaining = std::max(0, static_cast<int>(info.nextScoreResetTimestamp) - elapsed);
    const int minutes = remaining / 60, days = minutes / 1440;
    setText(day, format("%d", days));
    setText(hour, format("%02d", (minutes - days * 1440) / 60));
    setText(min, format("%02d", (minutes - days * 1440) % 60));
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
    // The ready popup leads on to the loading screen once the server accepts the start.
    if (DlgMessageBox* box = DlgMessageBox::openOver(this, layout_contract::result::readyFile))
        box->setHandler([this](int code) { onDlgReady(code); });
}

void LobbyMainLayer::onDlgReady(int) {}

void LobbyMainLayer::onBtnSetting(eng::Ref* sender) {
    if (auto* node = dynamic_cast<eng::Node*>(sender)) Utils::doAnimateBtn(node, 1.05f, 0.2f);
    DlgMessageBox::openOver(this, layout_contract::option::file);
}
