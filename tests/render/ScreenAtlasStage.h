// The stage the screen atlas draws every screen on: the render tests' headless game stage, set up afresh
// for each screen so no screen inherits another's state, with the shipped game data and texts in one
// language and a player profile that fills every bar (gold, jewels, souls, cookies, a level, a best score).
// A screen is a function that builds itself on this stage and answers false when it could not.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "tests/render/GameScreenStage.h"

class BaseLayer;
class DlgMessageBox;
class gamelayer;

namespace render_testing {

class ScreenAtlasStage;

struct AtlasScreen {
    const char* name;  ///< file name part and contact-sheet caption
    std::function<bool(ScreenAtlasStage&)> show;
};

/// Every screen and popup of the game in the order a player meets them.
const std::vector<AtlasScreen>& atlasScreens();

class ScreenAtlasStage : public GameScreenStage {
  public:
    /// A fresh stage in `language` ("en" or "ko") with the atlas profile.
    void begin(const std::string& language);
    /// Takes the stage down again (also after a screen that failed half way).
    void end();
    const std::string& language() const { return language_; }

    /// A plain running screen for popups to open over (made on first use).
    BaseLayer* screen();
    /// Opens `file` over the plain screen and lets its pop-in run for `frames`.
    template <class T>
    T* openPopup(const std::string& file, int frames = 30) {
        T* popup = dynamic_cast<T*>(openDialog(file));
        step(frames);
        return popup;
    }
    DlgMessageBox* openDialog(const std::string& file);
    /// Reads a layout into the scene as a screen of its own and runs it for `frames`.
    eng::Node* openLayout(const std::string& file, int frames = 40);
    /// A timed game on the stage: the 3-2-1 skipped unless `countdown`, play started.
    gamelayer* enterGame(bool countdown = false);
    /// The guided first game.
    gamelayer* enterTutorialGame();
    /// The newest node of type T on the stage, or null.
    template <class T>
    T* newest() const {
        T* found = nullptr;
        walk(scene_.get(), [&](eng::Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) found = t;
        });
        return found;
    }
    /// Forgets requests that went out (their answers never come) and hides the wait screen.
    void dropRequests();
    void run(int frames) { step(frames); }
    void runCoarse(int frames, float seconds);
    bool save(const std::string& path) { return renderer_.saveScreenshot(path); }
    eng::SdlRenderer& renderer() { return renderer_; }
    eng::Scene* scene() { return scene_.get(); }

    // The fixture's own SetUp/TearDown do nothing: begin() and end() run them per screen.
    void SetUp() override {}
    void TearDown() override {}
    void TestBody() override {}

  private:
    static void walk(eng::Node* node, const std::function<void(eng::Node*)>& visit);
    void fillProfile();

    BaseLayer* screen_ = nullptr;
    bool begun_ = false;
};

}  // namespace render_testing
