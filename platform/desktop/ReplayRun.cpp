#include "platform/desktop/ReplayRun.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Scenes.h"
#include "Classes/game/GameReplayPlayer.h"
#include "Classes/game/gamelayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Language.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "platform/desktop/Host.h"
#include "protocol/GameReplay.h"
#include "protocol/InstallLayout.h"

namespace host {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kExitMismatch = 1;
constexpr int kExitRefused = 3;
// Frames a window keeps showing the ended game before the playback closes.
constexpr int kLingerFrames = 180;

int refuse(const std::string& why) {
    std::printf("replay refused: %s\n", why.c_str());
    std::fflush(stdout);
    return kExitRefused;
}

bool loadGameData(const HostOptions& options, std::string* why) {
    bool ok = false;
    const std::string path = options.gameDataFile.empty()
                                 ? eng::FileUtils::instance().fullPathForFilename("gamedata/gamedata.json")
                                 : options.gameDataFile;
    const std::string document = eng::FileUtils::readFile(path, &ok);
    DataManager* store = Singleton<DataManager>::instance();
    if (!ok || !store->makeGameDataFromJSon(document)) {
        *why = "the game data " + path + " could not be read";
        return false;
    }
    LevelTable::Inst()->loadTable(store->getLevel());
    StringTable::Inst()->loadTable();
    InfoManager::Inst()->buildAllFromGameData();
    return true;
}

}  // namespace

int runReplay(const HostOptions& options) {
    bool ok = false;
    const std::string bytes = eng::FileUtils::readFile(options.replayFile, &ok);
    if (!ok) return refuse("the file " + options.replayFile + " cannot be read");
    protocol::GameReplay replay;
    std::string why;
    if (!protocol::readGameReplay(bytes, &replay, &why)) return refuse(why);

    if (!options.language.empty()) eng::setLanguageOverride(options.language);
    eng::FileUtils& files = eng::FileUtils::instance();
    std::vector<std::string> roots = options.resourceDirs;
    for (const std::string& dir :
         protocol::resourceRoots({BC_SOURCE_RESOURCES_DIR, BC_GENERATED_RESOURCES_DIR}))
        roots.push_back(dir);
    files.setSearchPaths(roots);
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
    if (!loadGameData(options, &why)) return refuse(why);

    GameReplayPlayer player(replay);
    if (!player.prepare(&why)) return refuse(why);

    // Drawn only when someone looks: a window, or a screenshot at the end.
    const bool drawn =
        !options.verify && (!options.screenshot.empty() || (!options.headless && displayAvailable()));
    std::unique_ptr<eng::SdlRenderer> sdl;
    eng::NullRenderer undrawn;
    eng::Director& director = eng::Director::instance();
    bool window = false;
    if (drawn) {
        sdl = std::make_unique<eng::SdlRenderer>();
        const eng::Size size(float(options.windowWidth), float(options.windowHeight));
        window = !options.headless && displayAvailable() && sdl->createWindow("bubbleclimb replay", size);
        if (!window && !sdl->createHeadless(size))
            return refuse("the offscreen renderer could not be created");
        director.setFrameSize(sdl->pixelSize());
        director.setRenderer(sdl.get());
    } else {
        director.setRenderer(&undrawn);
    }
    if (window)
        eng::AudioEngine::setInstance(eng::createDeviceAudioEngine());
    else
        eng::AudioEngine::setInstance(std::make_unique<eng::NullAudioEngine>());
    director.setDesignResolutionSize(eng::Size(640, 960), eng::ResolutionPolicy::ShowAll);
    director.setAnimationInterval(kFrame);
    director.setDrawsFrames(window);

    GameScene* scene = GameScene::create();
    director.runWithScene(scene);
    auto* layer = scene ? dynamic_cast<gamelayer*>(scene->getFieldRoot()) : nullptr;
    eng::RefPtr<eng::Node> keep(layer);

    using Clock = std::chrono::steady_clock;
    Clock::time_point next = Clock::now();
    int linger = window ? kLingerFrames : 0;
    bool over = layer == nullptr;
    while (!over || linger-- > 0) {
        if (window) {
            SDL_Event event;
            bool quit = false;
            while (SDL_PollEvent(&event))
                if (event.type == SDL_QUIT) quit = true;
            if (quit) break;
        }
        if (!over) player.beforeFrame(*layer);
        director.stepFrame(kFrame);
        if (!over) over = player.afterFrame(layer);
        if (window) {
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
            std::this_thread::sleep_until(next);
        }
    }
    const GameReplayPlayer::Check check = player.check(layer);
    const protocol::ReplayFigures& f = check.figures;
    std::printf("replay: score %lld bonus %lld floor %lld gold %lld exp %lld souls %lld frames %d\n",
                static_cast<long long>(f.score), static_cast<long long>(f.bonusScore),
                static_cast<long long>(f.floor), static_cast<long long>(f.gold),
                static_cast<long long>(f.exp), static_cast<long long>(f.soul), check.frames);
    if (options.verify) {
        if (check.matches)
            std::printf("verify: ok\n");
        else
            std::printf("verify: mismatch frame %d: %s\n", check.divergedFrame, check.why.c_str());
    }
    std::fflush(stdout);
    if (!options.screenshot.empty() && sdl) {
        director.setDrawsFrames(true);
        director.stepFrame(0);
        sdl->saveScreenshot(options.screenshot);
    }
    keep.reset();
    eng::Director::destroy();
    eng::AudioEngine::setInstance(nullptr);
    sdl.reset();
    return options.verify && !check.matches ? kExitMismatch : 0;
}

}  // namespace host
