// A headless stage for pictures of the game's own screens: the shipped layouts on the search path (the
// source folder first, then the generated art), the screen bookkeeping reset, the play-field classes
// registered, a fixed random seed, a quiet audio engine and a server client whose requests go nowhere.
// The shipped game data and texts load on request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/GameLanguage.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/GameApplication.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Scenes.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/game/GameNodeLoaders.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Language.h"
#include "engine/net/HttpClient.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/TestSupport.h"

namespace render_testing {

class GameScreenStage : public HeadlessStage {
  protected:
    void SetUp() override {
        HeadlessStage::SetUp();
        savedPaths_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({BC_SOURCE_RESOURCES_DIR, BC_RESOURCES_DIR});
        BackBtnManager::Inst()->clear();
        TouchPriorityManager::Inst()->reset();
        BaseLayer::resetScreenBookkeeping();
        registerGameNodeLoaders(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
        eng::random::setFixedSeed(7);
        auto engine = std::make_unique<eng::NullAudioEngine>();
        engine->setRequireFiles(false);
        previousAudio_ = eng::AudioEngine::setInstance(std::move(engine));
        ServerRequest::Inst()->setServerUrl("http://127.0.0.1:9");
    }
    void TearDown() override {
        if (!language_.empty()) {
            eng::setLanguageOverride("");
            GameApplication::loadLocalizedSpriteFrames();  // the language's pictures give way again
            game_language::applyFont("en");
        }
        eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
        HeadlessStage::TearDown();
        BackBtnManager::Inst()->clear();
        eng::random::clearFixedSeed();
        eng::FileUtils::instance().setSearchPaths(savedPaths_);
        eng::AudioEngine::setInstance(std::move(previousAudio_));
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        DataManager::clearAll();
        GlobalVars::clearAll();
    }

    /// The shipped game data (or `document` instead), its catalogues and the English texts.
    void loadGameData(const std::string& document = shippedGameData()) {
        ASSERT_TRUE(Singleton<DataManager>::instance()->makeGameDataFromJSon(document));
        InfoManager::Inst()->buildAllFromGameData();
        StringTable::Inst()->loadStringTable("en");
    }
    static std::string shippedGameData() {
        return testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
    }
    /// The stage as a player of that language sees it: the device language, its pictures with words and its
    /// texts. Undone at the end of the test.
    void useLanguage(const std::string& code) {
        language_ = code;
        eng::setLanguageOverride(code);
        GameApplication::loadLocalizedSpriteFrames();
        StringTable::Inst()->loadStringTable(code);
        game_language::applyFont(code);
    }
    /// A plain screen to open popups over, already on the stage.
    BaseLayer* openScreen() {
        BaseLayer* screen = BaseLayer::create();
        scene_->addChild(screen);
        step(1);
        return screen;
    }
    /// A timed game of a player past the tutorial, on the stage; with `skipStart` its 3-2-1 start is
    /// skipped, so play has begun.
    gamelayer* enterTimedGame(bool skipStart = true) {
        Json::Value profile;
        profile["gameTutorialFinished"] = 4;
        MyUserInfo::Inst()->updateFromMyInfo(profile);
        GameScene* game = GameScene::create();
        if (!game) return nullptr;
        scene_->addChild(game);
        step(1);
        auto* layer = dynamic_cast<gamelayer*>(game->getFieldRoot());
        if (layer && skipStart) {
            layer->unschedule(gamelayer::kRealStartKey);
            layer->gameRealStart();
        }
        return layer;
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) director().stepFrame(frameSeconds_);
    }

    float frameSeconds_ = 1.0f / 60;
    std::string language_;
    std::vector<std::string> savedPaths_;
    std::unique_ptr<eng::AudioEngine> previousAudio_;
};

}  // namespace render_testing
