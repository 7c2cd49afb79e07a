// The keyboard's focus on a popup, drawn by the real renderer: arrow keys walk the options popup's
// buttons in the order a player sees them, the ring sits over the focused button, Confirm presses it
// as a tap would, and a focus whose popup closed is dropped. Pictures of the ring on the colour-blind
// switch are written beside the test in English and Korean (menu_focus_option_<lang>.png), where the
// switch reads in the player's language on a row of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/PopupOption.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Scale9Sprite.h"
#include "platform/desktop/MenuFocus.h"
#include "platform/desktop/StageQueries.h"
#include "tests/render/GameScreenStage.h"

namespace {

using eng::Key;

std::string selectorOf(const eng::Node* node) {
    auto* button = dynamic_cast<const eng::ControlButton*>(node);
    return button ? button->getSelectorName() : std::string(node ? "(not a button)" : "(none)");
}

class MenuFocusScreen : public render_testing::GameScreenStage,
                        public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
        if (GetParam() != "en") StringTable::Inst()->loadStringTable(GetParam());
        GlobalVars::GuestMode = false;
        screen_ = openScreen();
        popup_ = dynamic_cast<PopupOption*>(
            DlgMessageBox::createDialog(screen_, layout_contract::option::file, false));
        step(30);
    }
    /// Presses `key` and answers the selector the focus lands on.
    std::string press(Key key) {
        focus_.keyDown(key);
        focus_.update();
        step(1);
        return selectorOf(focus_.focused());
    }
    /// The ring drawn on the running scene, or null.
    eng::Scale9Sprite* ring() {
        for (eng::Node* child : director().getRunningScene()->getChildren())
            if (child->getLocalZOrder() == host::MenuFocus::kRingZ)
                return dynamic_cast<eng::Scale9Sprite*>(child);
        return nullptr;
    }

    host::MenuFocus focus_;
    BaseLayer* screen_ = nullptr;
    PopupOption* popup_ = nullptr;
};

TEST_P(MenuFocusScreen, ArrowsWalkTheOptionsInReadingOrderAndTheRingFollows) {
    ASSERT_NE(popup_, nullptr);
    EXPECT_EQ(focus_.focused(), nullptr);
    EXPECT_FALSE(focus_.keyDown(Key::Confirm));  // nothing to press before a focus shows
    const std::vector<std::pair<Key, std::string>> walk = {
        {Key::Down, "onBtnClose"},  // the first press shows the focus on the first button
        {Key::Down, "onBtnBgm"},
        {Key::Down, "onBtnSound"},
        {Key::Down, "onBtnMsg"},
        {Key::Down, "onBtnLowSpec"},
        {Key::Down, "onBtnColorBlind"},
        {Key::Down, "onBtnReduceMotion"},
        {Key::Down, "onBtnLang"},
        {Key::Down, "onBtnCommunity"},
        {Key::Left, "onBtnQA"},
        {Key::Left, "onBtnQA"},  // nothing further left
        {Key::Down, "onBtnReplays"},
        {Key::Right, "onBtnOneButtonAim"},  // the controls' entry shares the Replays button's row
        {Key::Down, "onBtnCoupon"},
        {Key::Left, "onBtnUnregister"},
        {Key::Left, "onBtnLogout"},
        {Key::Up, "onBtnReplays"},
        {Key::Up, "onBtnQA"},
        {Key::Right, "onBtnCommunity"},
        {Key::Right, "onBtnCommunity"},  // the language button is above, not beside
        {Key::Up, "onBtnLang"},
        {Key::Up, "onBtnReduceMotion"},
        {Key::Up, "onBtnColorBlind"},
    };
    for (size_t i = 0; i < walk.size(); ++i) ASSERT_EQ(press(walk[i].first), walk[i].second) << "step " << i;

    // The ring frames the focused switch, in front of everything.
    eng::Scale9Sprite* shown = ring();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    const eng::Vec2 centre = host::stage::centreOf(focus_.focused());
    EXPECT_NEAR(shown->getPosition().x, centre.x, 0.5f);
    EXPECT_NEAR(shown->getPosition().y, centre.y, 0.5f);
    EXPECT_GT(shown->getContentSize().width, focus_.focused()->getContentSize().width);
    step(20);
    EXPECT_TRUE(renderer_.saveScreenshot("menu_focus_option_" + GetParam() + ".png"));

    // A focus shown by up or left starts from the bottom: the last button in reading order.
    host::MenuFocus fromBelow;
    EXPECT_TRUE(fromBelow.keyDown(Key::Up));
    EXPECT_EQ(selectorOf(fromBelow.focused()), "onBtnCoupon");
}

TEST_P(MenuFocusScreen, ConfirmPressesLikeATapAndAClosedPopupDropsTheFocus) {
    ASSERT_NE(popup_, nullptr);
    ASSERT_EQ(press(Key::Right), "onBtnClose");
    const eng::RefPtr<PopupOption> held(popup_);  // still readable once the closed popup has left the stage
    EXPECT_TRUE(focus_.keyDown(Key::Confirm));
    step(30);
    EXPECT_EQ(held->getParent(), nullptr) << "the close button closed the popup";
    focus_.update();
    EXPECT_EQ(focus_.focused(), nullptr);
    ASSERT_NE(ring(), nullptr);
    EXPECT_FALSE(ring()->isVisible());
    // The plain screen under it has no buttons: arrows find nothing to focus.
    EXPECT_FALSE(focus_.keyDown(Key::Down));
}

TEST_P(MenuFocusScreen, TheColourBlindSwitchIsLabelledInThePlayersLanguageOnItsOwnRow) {
    ASSERT_NE(popup_, nullptr);
    // The literal text, not only the table's answer: a key missing from a language's table must fail.
    const std::string expected = GetParam() == "ko" ? "색약 모드" : "Colour-blind mode";
    EXPECT_EQ(StringTable::String("str_option_colorblind"), expected);
    EXPECT_TRUE(host::stage::showsText(expected));
    eng::Node* label = host::stage::find("mLblColorBlind", true);
    eng::Node* toggle = host::stage::find(layout_contract::option::mColorBlindBtn, true);
    eng::Node* lowSpec = host::stage::find("mLblLowSpec", true);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(lowSpec, nullptr);
    const eng::Vec2 at = host::stage::centreOf(label), switchAt = host::stage::centreOf(toggle);
    EXPECT_NEAR(at.y, switchAt.y, 12.0f) << "the text sits beside its switch";
    EXPECT_LT(at.x, switchAt.x);
    EXPECT_LT(at.y, host::stage::centreOf(lowSpec).y - 30.0f) << "a row of its own below low-spec mode";
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuFocusScreen, ::testing::Values("en", "ko"));

}  // namespace
