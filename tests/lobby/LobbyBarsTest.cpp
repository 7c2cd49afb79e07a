// The lobby's top bar, read from its shipped layout: the level badge and the balances that count to the
// profile after server responses. (The mission bar needs the platform store for its state: its tests run
// with the JVM.)
#include <gtest/gtest.h>

#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/UILobbyTop.h"
#include "Classes/lobby/UIMissionBar.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scale9Sprite.h"
#include "tests/lobby/LobbyPopupStage.h"

namespace lobby_test {
namespace {

namespace T = layout_contract::lobby_top;

// Checks the lobby's top bar and mission bar through the text, size and visibility of their nodes.
// place() loads a bar from its layout, puts it on the screen and steps a frame, so the tests read
// it once it has entered. Balance changes go through answer(), after which frames are stepped to
// let the counters run. labelText() reads both kinds of label and returns a marker text for other
// nodes, so a wrong node fails the comparison instead of crashing.
std::string labelText(eng::Node* node) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) return label->getString();
    if (auto* font = dynamic_cast<eng::LabelBMFont*>(node)) return font->getString();
    return "<not a label>";
}

class LobbyBars : public LobbyPopupStage {
  protected:
    // Inside this template T is the bar's class and hides the namespace alias T, so the caller
    // passes in the layout file.
    template <class T>
    T* place(const std::string& file) {
        // A layout whose root is of another type gives null; nothing is added then, and the caller
        // has to check.
        auto* bar = dynamic_cast<T*>(RegisterNodeLoader::Inst()->loadNodeFromLayout(file));
        if (bar) screen_->addChild(bar);
        stepFrames(1);
        return bar;
    }
};

TEST_F(LobbyBars, SetLevelShowsLevelTruncatedPercentAndStretchesTheBar) {
    UILobbyTop* top = place<UILobbyTop>(T::file);
    ASSERT_NE(top, nullptr);
    auto* progress = dynamic_cast<eng::Scale9Sprite*>(top->getMemberNode(T::mSprProgress));
    ASSERT_NE(progress, nullptr);
    // Read once before the cases run, so each level is compared with the height the layout gave.
    const float height = progress->getContentSize().height;
    struct Case {
        int level;
        float fraction;
        const char* percent;
    };
    // 0.459 and 0.999 tell truncation from rounding, which would give 46% and 100%.
    for (const Case& c :
         {Case{1, 0.0f, "0%"}, Case{7, 0.459f, "45%"}, Case{12, 0.999f, "99%"}, Case{30, 1.0f, "100%"}}) {
        SCOPED_TRACE(c.level);
        top->setLevel(c.level, c.fraction);
        EXPECT_EQ(labelText(top->getMemberNode(T::mLblLev)), std::to_string(c.level));
        EXPECT_EQ(labelText(top->getMemberNode(T::mLblLevPercent)), c.percent);
        // The bar is 20 wide when empty and 158 when full; 0.459 gives 63.342 + 20 = 83.342.
        EXPECT_FLOAT_EQ(progress->getContentSize().width, c.fraction * 138 + 20);
        EXPECT_FLOAT_EQ(progress->getContentSize().height, height) << "only the width follows the level";
    }
}

TEST_F(LobbyBars, SetLevelChangesNothingWhenTheLevelLabelIsMissing) {
    // Built without a layout, so only the two members assigned below exist and the level label
    // stays unset. The RefPtr holds the bar, since it is never added to a scene.
    eng::RefPtr<UILobbyTop> top(UILobbyTop::create());
    auto* percent = eng::Label::create("7%", "font/NanumGothicBold.ttf", 16);
    auto* progress = eng::Scale9Sprite::create();
    progress->setContentSize(eng::Size(50, 16));
    top->onAssignMember(top.get(), T::mLblLevPercent, percent);
    top->onAssignMember(top.get(), T::mSprProgress, progress);
    // Were the level shown, this would give "50%" and a width of 89, both different from the
    // starting values.
    top->setLevel(5, 0.5f);
    EXPECT_EQ(percent->getString(), "7%");
    EXPECT_FLOAT_EQ(progress->getContentSize().width, 50);
}

TEST_F(LobbyBars, EnteringShowsTheProfileAndABalanceResponseCountsToTheNewValues) {
    MyUserInfo* me = MyUserInfo::Inst();
    // The profile is filled before the bar is placed, because entering shows these values at once,
    // without counting.
    me->diamond = 40;
    me->gold = 1200;
    me->soul = 7;
    UILobbyTop* top = place<UILobbyTop>(T::file);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(labelText(top->getMemberNode(T::mLblDiamond)), "40");
    EXPECT_EQ(labelText(top->getMemberNode(T::mLblGold)), "1,200");
    EXPECT_EQ(labelText(top->getMemberNode(T::mLblSoul)), "7");

    // A failed response leaves the bar alone even when the profile differs.
    me->gold = 9000;
    answer("updateGoldByShop", false);
    stepFrames(2);
    EXPECT_EQ(labelText(top->getMemberNode(T::mLblGold)), "1,200");
    // Put back to the value on display, so the successful response below starts its count from
    // 1,200.
    me->gold = 1200;

    Json::Value exchanged;
    exchanged["diamond"] = 30;
    exchanged["gold"] = 6200;
    answer("updateGoldByShop", true, exchanged);
    stepFrames(30);  // half of the rise
    const double halfway = top->goldCounter().current();
    EXPECT_GT(halfway, 1200);
    EXPECT_LT(halfway, 6200) << "the gold counts up rather than jumping";
    // The label shows the running value cut to a whole number, with the thousands separator,
    // during the count as well.
    EXPECT_EQ(labelText(top->getMemberNode(T::mLblGold)), Utils::convertToMoney(static_cast<int>(halfway)));
    // 90 frames in all, beyond the 60 that the rise takes, so the final value must be reached.
    stepFrames(60);
    EXPECT_EQ(labelText(top->getMemberNode(T::mLblGold)), "6,200");
    EXPECT_EQ(labelText(top->getMemberNode(T::mLblDiamond)), "30") << "falling counts end sooner";
}

TEST_F(LobbyBars, AMissionBarWithoutAMissionShowsNoTextAndNoBar) {
    namespace M = layout_contract::mission_bar;
    // The case rests on this: with a mission set, text and bar would be expected.
    ASSERT_TRUE(MissionManager::Inst()->getNowMissionUid().empty());
    UIMissionBar* bar = place<UIMissionBar>(M::file);
    ASSERT_NE(bar, nullptr);
    bar->updateMissionInfo();
    EXPECT_EQ(labelText(bar->getMemberNode(M::mMissionLabel)), "");
    EXPECT_FALSE(bar->getMemberNode(M::mMissionProgressSprite)->isVisible());
}

}  // namespace
}  // namespace lobby_test
