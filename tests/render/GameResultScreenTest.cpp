// The result popup drawn by the real renderer over a finished game: the floor window with a beaten
// monster, the counted results and the buttons (game_result_screen.png beside the test, for a look).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Scenes.h"
#include "Classes/game/GameNodeLoaders.h"
#include "Classes/game/gamelayer.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "tests/render/GameScreenStage.h"
#include "tests/support/TestSupport.h"

namespace {

class GameResultScreen : public render_testing::GameScreenStage {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        frameSeconds_ = 1.0f / 30;
    }
};

TEST_F(GameResultScreen, TheResultPopupShowsOverTheFinishedGame) {
    loadGameData();
    DataManager* data = Singleton<DataManager>::instance();
    Json::Value profile;
    profile["gameTutorialFinished"] = 4;
    profile["selectedChar"] = "char_01";
    MyUserInfo::Inst()->updateFromMyInfo(profile);
    MyUserInfo::Inst()->topScore = 48210;
    MyUserInfo::Inst()->topFloor = 7;

    GameScene* game = GameScene::create();
    ASSERT_NE(game, nullptr);
    scene()->addChild(game);
    step(2);
    auto* layer = dynamic_cast<gamelayer*>(game->getFieldRoot());
    ASSERT_NE(layer, nullptr);
    layer->unschedule(gamelayer::kRealStartKey);

    // The game just ended on floor 3 with two monsters beaten, as the game layer leaves it.
    InfoManager::Inst()->clearClearedMonsterInfoList();
    for (int i = 0; i < 2; ++i)
        InfoManager::Inst()->addClearedMonsterInfo(InfoManager::Inst()->getMonsterInfoList()[i]);
    GlobalVars::lastTopScore = 48210;
    GlobalVars::lastTopFloor = 7;
    GlobalVars::goldRatio = 1.5f;
    GlobalVars::expRatio = 2.0f;
    data->setResultValues(31870, 1593, 1240, 86, 3, 45);
    auto* popup = dynamic_cast<PopupGameResult*>(
        DlgMessageBox::createDialog(layer, layout_contract::result::file, false));
    ASSERT_NE(popup, nullptr);
    step(14);  // the second floor slides in, a monster leaving
    EXPECT_TRUE(renderer_.saveScreenshot("game_result_floors.png"));
    for (int i = 0; i < 120 && !popup->areButtonsLive(); ++i) step(1);
    ASSERT_TRUE(popup->areButtonsLive());
    EXPECT_TRUE(renderer_.saveScreenshot("game_result_screen.png"));
}

}  // namespace
