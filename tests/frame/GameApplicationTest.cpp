// Start-up through the native entry points, the localized sheets and the way back from the background.
#include <gtest/gtest.h>

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/GameApplication.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/NativeEntryPoints.h"
#include "engine/base/NotificationCenter.h"
#include "engine/io/Language.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/frame/FrameStage.h"

namespace frame_test {
namespace {

class GameApplicationTest : public FrameStage {
  protected:
    void SetUp() override {
        FrameStage::SetUp();
        // Forgets a start made by an earlier test, since only the first renderer start runs the
        // title.
        native_entry::resetForTests();
    }
    void TearDown() override {
        // The language override and the pause flag are global and outlive the test, so they are
        // put back whatever the test did.
        eng::setLanguageOverride("");
        GlobalVars::isGamePause = false;
        FrameStage::TearDown();
    }
};

TEST_F(GameApplicationTest, FirstRendererStartRunsTheTitleLaterOnesOnlyRestore) {
    int restored = 0;
    // The observer counts into a local variable by reference, so it has to be removed before this
    // test returns.
    eng::NotificationCenter::instance().addObserver(this, native_entry::kComeToForeground,
                                                    [&restored](eng::Ref*) { ++restored; });
    bcRendererNativeInit(720, 1280);
    stepFrames(2);
    EXPECT_TRUE(native_entry::applicationStarted());
    EXPECT_EQ(director().getFrameSize(), eng::Size(720, 1280));
    EXPECT_EQ(BaseLayer::CurrLayer, "title");
    // The first start must not announce a return to the foreground; the window focus below must do
    // so exactly once.
    EXPECT_EQ(restored, 0);
    bcNativeOnWindowFocus(720, 1280);
    stepFrames(2);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(BaseLayer::PrevLayer, "");  // no second title was started
    eng::NotificationCenter::instance().removeAllObservers(this);
}

TEST_F(GameApplicationTest, KoreanSheetsLoadOnlyForKorean) {
    for (const char* code : {"en", "ko"}) {
        // The cache is shared by both rounds. Without emptying it, sheets loaded earlier could
        // make the English round fail or the Korean round pass without loading anything.
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        eng::setLanguageOverride(code);
        // The loader answers the language code it worked with, which shows that the override took
        // effect before the sheets are checked.
        EXPECT_EQ(GameApplication::loadLocalizedSpriteFrames(), code);
        for (const std::string& sheet : GameApplication::localizedSheets())
            EXPECT_EQ(eng::SpriteFrameCache::instance().isSheetLoaded(sheet), std::string(code) == "ko")
                << sheet;
    }
}

TEST_F(GameApplicationTest, ForegroundLeavesAPausedGamePaused) {
    GameApplication* app = GameApplication::createShared();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    GlobalVars::isGamePause = true;
    // Coming back restarts the animation only if the game itself is not paused. The first return
    // finds isGamePause set and leaves the director stopped; the second finds it cleared and
    // starts it.
    app->applicationWillEnterForeground();
    EXPECT_FALSE(director().isAnimating());
    GlobalVars::isGamePause = false;
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
}

}  // namespace
}  // namespace frame_test
