// The bonus-stage roulette drawn by the real renderer over a running screen, before and after a spin:
// the wheel's art must agree with the multiplier table, so the sector under the pointer after a run shows
// the ratio the popup reports. Both frames are written beside the test (bonus_stage_screen.png,
// bonus_stage_spun_screen.png) for a look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/lobby/PopupBonusStage.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "tests/render/GameScreenStage.h"
#include "tests/support/TestSupport.h"

namespace {

// Screen pixels (top-left origin) inside the top sector of the wheel, above the pointer's tip and
// outside the multiplier text: the popup is centred, the wheel at (340, 420) of its 600 x 800 panel.
constexpr int kTopSectorX = 320 - 300 + 340;
constexpr int kTopSectorY = 960 - (480 - 400 + 420 + 135);

class BonusStageScreen : public render_testing::GameScreenStage {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
    }
};

TEST_F(BonusStageScreen, TheWheelStopsWithTheReportedRatioUnderThePointer) {
    BaseLayer* screen = openScreen();
    Singleton<DataManager>::instance()->setResultValues(0, 0, 1250, 0, 0, 0);
    Json::Value profile;
    profile["selectedChar"] = "char_02";
    MyUserInfo::Inst()->updateFromMyInfo(profile);
    auto* popup = dynamic_cast<PopupBonusStage*>(
        DlgMessageBox::createDialog(screen, layout_contract::bonus_stage::file, false));
    ASSERT_NE(popup, nullptr);
    step(20);
    // The sector of index 0 (x4) is at the top before any run: gold.
    const eng::Color4B before = renderer_.readPixel(kTopSectorX, kTopSectorY);
    EXPECT_GT(before.r, 200) << "gold";
    EXPECT_GT(before.g, 170) << "gold";
    EXPECT_TRUE(renderer_.saveScreenshot("bonus_stage_screen.png"));

    // Three sectors on: index 3, a x3 sector, drawn red.
    for (uint32_t seed = 1;; ++seed) {
        eng::random::setFixedSeed(seed);
        if (eng::random::uniform32() % 10 == 3) {
            eng::random::setFixedSeed(seed);
            break;
        }
    }
    popup->onBtnRun(nullptr);
    for (int i = 0; i < 300 && popup->isSpinning(); ++i) step(1);
    ASSERT_FALSE(popup->isSpinning());
    ASSERT_EQ(popup->getPointerIndex(), 3);
    EXPECT_EQ(popup->getResultGold(), 3750);
    step(2);
    const eng::Color4B after = renderer_.readPixel(kTopSectorX, kTopSectorY);
    EXPECT_GT(after.r, 200) << "red";
    EXPECT_LT(after.g, 160) << "red";
    EXPECT_TRUE(renderer_.saveScreenshot("bonus_stage_spun_screen.png"));
}

}  // namespace
