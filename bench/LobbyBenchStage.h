// The stage the lobby benchmarks run on: the shipped layouts, game data and English texts, the game's
// layout classes, a fixed seed, a director drawing into a null renderer that records nothing, a running
// screen to open popups over, and a server client whose requests never leave the process (each benchmark
// drops them). Profile pictures go nowhere: there is no Java peer to download them. Sounds play into a
// silent engine that needs no files.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/WaitPanel.h"
#include "Classes/game/GameNodeLoaders.h"
#include "Classes/server/MissionManager.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KTImageDownloader.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace bench_support {

struct LobbyBenchStage {
    eng::NullRenderer renderer;
    eng::RefPtr<eng::Scene> scene;
    BaseLayer* screen = nullptr;  // owned by the scene
    bool ready = false;
    std::unique_ptr<eng::AudioEngine> previousAudio;
    eng::LogLevel previousLogLevel = eng::logLevel();

    LobbyBenchStage() {
        renderer.setRecording(false);
        // Every row asks the absent Java peer for its picture and says so at debug level.
        eng::setLogLevel(eng::LogLevel::Info);
        auto audio = std::make_unique<eng::NullAudioEngine>();
        audio->setRequireFiles(false);
        previousAudio = eng::AudioEngine::setInstance(std::move(audio));
        eng::FileUtils::instance().setSearchPaths({BC_SOURCE_RESOURCES_DIR, BC_RESOURCES_DIR});
        BackBtnManager::Inst()->clear();
        TouchPriorityManager::Inst()->reset();
        BaseLayer::resetScreenBookkeeping();
        clearHolders();
        registerGameNodeLoaders(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
        eng::random::setFixedSeed(7);
        ServerRequest::Inst()->setServerUrl("http://127.0.0.1:9");
        std::ifstream in(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json", std::ios::binary);
        std::stringstream document;
        document << in.rdbuf();
        ready = Singleton<DataManager>::instance()->makeGameDataFromJSon(document.str());
        InfoManager::Inst()->buildAllFromGameData();
        StringTable::Inst()->loadStringTable("en");

        eng::Director::destroy();
        eng::Director& director = eng::Director::instance();
        director.setDesignResolutionSize(eng::Size(640, 960));
        director.setFrameSize(eng::Size(640, 960));
        director.setRenderer(&renderer);
        scene = eng::make<eng::Scene>();
        director.runWithScene(scene.get());
        director.stepFrame(0);
        screen = BaseLayer::create();
        scene->addChild(screen);
        step(1);
    }
    ~LobbyBenchStage() {
        dropRequests();
        WaitPanel::Inst()->showWaitScreen(false);
        scene.reset();
        eng::Director::destroy();
        eng::AutoreleasePool::instance().drain();
        BackBtnManager::Inst()->clear();
        eng::random::clearFixedSeed();
        clearHolders();
        eng::AudioEngine::setInstance(std::move(previousAudio));
        eng::setLogLevel(previousLogLevel);
    }

    static void step(int frames) {
        for (int i = 0; i < frames; ++i) eng::Director::instance().stepFrame(1.0f / 60);
    }
    /// Forgets the requests and picture downloads started so far (their answers never arrive).
    static void dropRequests() {
        eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
        KTImageDownloader::Inst()->cancelAllDownloads();
    }
    static void clearHolders() {
        GlobalVars::clearAll();
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        DataManager::clearAll();
        MissionManager::clearAll();
    }
};

}  // namespace bench_support
