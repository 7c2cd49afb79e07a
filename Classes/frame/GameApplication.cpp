#include "Classes/frame/GameApplication.h"

#include "Classes/data/GameLanguage.h"
#include "Classes/data/SettingVal.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/Scenes.h"
#include "Classes/game/gamelayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/store/UserDefaults.h"

namespace {
GameApplication* gApplication = nullptr;
}

std::vector<std::string> GameApplication::localizedSheets(const std::string& languageCode) {
    static const char* const kSheets[] = {
        "lang_insert_text_default.plist",     "lang_lobby_text_default.plist",
        "lang_option_text_default.plist",     "lang_popupbutton_text_default.plist",
        "lang_popuptitle_text_default.plist", "lang_shop_text_default.plist",
    };
    std::vector<std::string> sheets;
    const std::string folder = game_language::pictureFolder(languageCode);
    if (folder.empty()) return sheets;
    for (const char* sheet : kSheets) sheets.push_back(folder + "/" + sheet);
    return sheets;
}

GameApplication* GameApplication::sharedApplication() {
    return gApplication;
}

GameApplication* GameApplication::createShared() {
    if (!gApplication) gApplication = new GameApplication();  // lives for the whole process
    return gApplication;
}

void GameApplication::run() {
    applicationDidFinishLaunching();
}

void GameApplication::applicationDidFinishLaunching() {
    SettingVal::connectSoundManager();
    eng::Director& director = eng::Director::instance();
    director.setDesignResolutionSize(
        eng::Size(Constants::Define::ScreenWidth, Constants::Define::ScreenHeight),
        eng::ResolutionPolicy::ShowAll);
    director.setDisplayStats(Constants::Define::DevMode);
    director.setAnimationInterval(Constants::Define::FrameRate);
    loadLocalizedSpriteFrames();
    // The title and any message box read the shipped texts until a server sends its game data.
    StringTable::Inst()->loadShippedTexts();
    // A save the device refuses is told to the player once, not only logged.
    eng::UserDefaults::setSaveFailureListener([](const std::string&, const std::string&) {
        DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_save_failed"),
                                      DlgCommonMsgBox::kOkOnly);
    });
    eng::Scene* first = eng::Scene::create();
    if (TitleScene* title = TitleScene::create()) first->addChild(title);
    director.runWithScene(first);
}

namespace {
// The game on the stage, whose replay notes the application's state; null outside a game.
gamelayer* runningGame() {
    return dynamic_cast<gamelayer*>(BaseLayer::getRunningLayer());
}
}  // namespace

void GameApplication::applicationDidEnterBackground() {
    if (gamelayer* game = runningGame()) game->recordApplicationState(true);
    eng::Director::instance().stopAnimation();
    eng::AudioEngine::instance().pauseBackgroundMusic();
    eng::AudioEngine::instance().pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    if (GlobalVars::isGamePause) return;
    if (gamelayer* game = runningGame()) game->recordApplicationState(false);
    eng::Director::instance().startAnimation();
    eng::AudioEngine::instance().resumeBackgroundMusic();
    eng::AudioEngine::instance().resumeAllEffects();
}

std::string GameApplication::loadLocalizedSpriteFrames() {
    const std::string code = StringTable::playerLanguage();
    // The language's pictures with words win over the default (English) ones whenever those load; the
    // other languages' are dropped, so a change in the options shows the new language's or the default.
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    for (const std::string& other : game_language::knownCodes())
        if (other != code)
            for (const std::string& sheet : localizedSheets(other)) cache.removeSpriteFramesFromFile(sheet);
    for (const std::string& sheet : localizedSheets(code)) cache.addPreferredSpriteFramesWithFile(sheet);
    return code;
}
