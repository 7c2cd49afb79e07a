// The level-up popup over the field in both languages: the new level stands on the gold medal, with
// turning rays behind it (levelup_popup_en.png, levelup_popup_ko.png beside the test).
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/NodeContent.h"
#include "engine/scene/Sprite.h"
#include "tests/render/GameScreenStage.h"

namespace {

constexpr const char* kFile = "ui/game/popup_levelup.ccbi";
constexpr int kLevelTag = 1001;

class LevelUpPopupScreen : public render_testing::GameScreenStage,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelUpPopupScreen, TheNewLevelSitsOnTheMedalAndTheRaysTurn) {
    loadGameData();
    useLanguage(GetParam());
    BaseLayer* screen = openScreen();
    DlgMessageBox* box = DlgMessageBox::openOver(screen, kFile);
    ASSERT_NE(box, nullptr);
    eng::Node* level = box->getChildByTag(kLevelTag);
    ASSERT_NE(level, nullptr);
    node_content::setChildText(box, kLevelTag, "12");
    eng::Sprite* medal = nullptr;
    eng::Sprite* rays = nullptr;
    for (eng::Node* child : box->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) (rays ? medal : rays) = sprite;
    }
    ASSERT_NE(rays, nullptr);
    ASSERT_NE(medal, nullptr);
    step(40);
    // The number is drawn over the medal's face, and the rays behind them turn.
    const eng::Vec2 face = medal->convertToWorldSpace(eng::Vec2(120, 240 - 0.44 * 240 - 0.04 * 96));
    const eng::Vec2 number = level->convertToWorldSpace(
        eng::Vec2(level->getContentSize().width / 2, level->getContentSize().height / 2));
    EXPECT_LT(face.distance(number), 12);
    const float turned = rays->getRotation();
    step(30);
    EXPECT_NE(rays->getRotation(), turned);
    EXPECT_TRUE(renderer_.saveScreenshot("levelup_popup_" + GetParam() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelUpPopupScreen, ::testing::Values("en", "ko"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
