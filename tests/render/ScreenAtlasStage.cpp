#include "tests/render/ScreenAtlasStage.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Scenes.h"
#include "Classes/frame/WaitPanel.h"
#include "Classes/game/ColorBlindMarks.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MissionManager.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/LabelBMFont.h"

namespace render_testing {

void ScreenAtlasStage::begin(const std::string& language) {
    if (begun_) end();
    begun_ = true;
    WaitPanel::Inst()->showWaitScreen(false);
    GameScreenStage::SetUp();
    GlobalVars::clearAll();
    MyUserInfo::clearAll();
    InfoManager::clearAll();
    DataManager::clearAll();
    MissionManager::clearAll();
    loadGameData();
    // As the host's --lang does: the device language the option popup goes by, the pictures with words
    // of that language and its texts.
    StringTable::Inst()->loadSupportLang();
    useLanguage(language);
    // The catalogue takes its names from the texts: built again over the chosen language.
    InfoManager::clearAll();
    InfoManager::Inst()->buildAllFromGameData();
    LevelTable::Inst()->loadTable(Singleton<DataManager>::instance()->getLevel());
    fillProfile();
    // Today's mission as the lobby draws it, so screens that embed the mission bar show one.
    MissionManager::Inst()->loadMissionAndIsNewMission();
}

void ScreenAtlasStage::end() {
    if (!begun_) return;
    begun_ = false;
    dropRequests();
    if (director().isPaused()) director().resume();
    screen_ = nullptr;
    ColorBlindMarks::setShown(false);  // the marked screen's option is its own
    GameScreenStage::TearDown();
    MissionManager::clearAll();
    LevelTable::Inst()->loadTable(eng::Value());
    eng::LabelBMFont::purgeCachedData();
}

void ScreenAtlasStage::fillProfile() {
    Json::Value profile;
    profile["gameTutorialFinished"] = 5;  // past every tutorial
    profile["selectedChar"] = "char_01";
    profile["gold"] = 15300;
    profile["diamond"] = 120;
    profile["soul"] = 1420;
    profile["cookie"] = 5;
    profile["fruitLevel"] = 7;
    profile["charList"]["char_01"] = Json::Value(Json::objectValue);
    profile["charList"]["char_02"] = Json::Value(Json::objectValue);
    profile["creature"]["items"]["creature_01"]["lev"] = 3;
    profile["creature"]["items"]["creature_06"]["lev"] = 1;
    profile["creature"]["items"]["creature_10"]["lev"] = 2;
    profile["creature"]["items"]["creature_14"]["lev"] = 1;
    profile["creature"]["order"]["slot1"] = "creature_14";
    profile["creature"]["order"]["slot2"] = "";
    profile["creature"]["order"]["slot3"] = "creature_06";
    MyUserInfo* me = MyUserInfo::Inst();
    me->updateFromMyInfo(profile);
    me->exp = 900;
    me->userId = "me_1";
    me->name = "Me";
    me->topScore = 48210;
    me->topFloor = 7;
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    info.nextScoreResetTimestamp = 3 * 86400 + 5 * 3600 + 7 * 60;
    info.rechargableCookie = 5;
    info.cookieRegenInterval = 480;
    info.cookieSendInterval = 3600;
    info.serverClock = 1700000000;
    info.serverTime = 1700000000;
}

BaseLayer* ScreenAtlasStage::screen() {
    if (!screen_) screen_ = openScreen();
    return screen_;
}

DlgMessageBox* ScreenAtlasStage::openDialog(const std::string& file) {
    return DlgMessageBox::createDialog(screen(), file, false);
}

eng::Node* ScreenAtlasStage::openLayout(const std::string& file, int frames) {
    eng::Node* node = RegisterNodeLoader::Inst()->loadNodeFromLayout(file);
    if (node) scene_->addChild(node);
    step(frames);
    return node;
}

gamelayer* ScreenAtlasStage::enterGame(bool countdown) {
    GameScene* game = GameScene::create();
    if (!game) return nullptr;
    scene_->addChild(game);
    step(1);
    auto* layer = dynamic_cast<gamelayer*>(game->getFieldRoot());
    if (layer && !countdown) {
        layer->unschedule(gamelayer::kRealStartKey);
        layer->gameRealStart();
        // The game has started: the 3-2-1 it skipped must not count on over the field.
        if (eng::Node* count = layer->effectNode("Ani321Go")) count->setVisible(false);
    }
    return layer;
}

gamelayer* ScreenAtlasStage::enterTutorialGame() {
    MyUserInfo::Inst()->gameTutorialStep = 0;
    return enterGame(true);
}

void ScreenAtlasStage::dropRequests() {
    eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
    WaitPanel::Inst()->showWaitScreen(false);
}

void ScreenAtlasStage::runCoarse(int frames, float seconds) {
    const float saved = frameSeconds_;
    frameSeconds_ = seconds;
    step(frames);
    frameSeconds_ = saved;
}

void ScreenAtlasStage::walk(eng::Node* node, const std::function<void(eng::Node*)>& visit) {
    visit(node);
    for (eng::Node* child : node->getChildren()) walk(child, visit);
}

}  // namespace render_testing
