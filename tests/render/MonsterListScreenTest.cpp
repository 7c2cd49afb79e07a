// The monster list drawn by the real renderer over a plain screen with the shipped catalogue: the first
// monster's picture in the top panel and the first row of cards in the list. The frame is written beside
// the test (monster_list_screen.png) for a look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/lobby/PopupMonsterList.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "tests/render/GameScreenStage.h"
#include "tests/support/TestSupport.h"

namespace {

// The popup (620 x 920) is centred: its origin is at (10, 20) on the screen, y up.
constexpr float kPopupX = 10, kPopupY = 20;
/// A design point of the popup as a screen pixel (top-left origin).
int pixelX(float x) {
    return static_cast<int>(kPopupX + x);
}
int pixelY(float y) {
    return static_cast<int>(960 - (kPopupY + y));
}

class MonsterListScreen : public render_testing::GameScreenStage {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
    }
};

TEST_F(MonsterListScreen, TheListShowsMonsterPicturesOnTopAndInTheCards) {
    BaseLayer* screen = openScreen();
    auto* popup = dynamic_cast<PopupMonsterList*>(
        DlgMessageBox::createDialog(screen, layout_contract::monster_list::file, false));
    ASSERT_NE(popup, nullptr);
    step(20);
    ASSERT_EQ(popup->getTopIndex(), 0);
    EXPECT_TRUE(renderer_.saveScreenshot("monster_list_screen.png"));

    // The cream of the panels, read beside the pictures; the pictures themselves differ from it.
    const eng::Color4B topPanel = renderer_.readPixel(pixelX(40), pixelY(620));
    const eng::Color4B topPicture = renderer_.readPixel(pixelX(18 + 104), pixelY(608 + 100));
    EXPECT_NE(topPicture, topPanel) << "a monster in the top panel";
    // The first card of the first row: the list's top-left, its picture 14 points above the card's middle.
    const eng::Color4B card = renderer_.readPixel(pixelX(20 + 97.5f - 80), pixelY(20 + 575 - 82.5f - 60));
    const eng::Color4B cardPicture = renderer_.readPixel(pixelX(20 + 97.5f), pixelY(20 + 575 - 82.5f + 14));
    EXPECT_NE(cardPicture, card) << "a monster on the first card";
}

}  // namespace
