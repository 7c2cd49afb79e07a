// A popup opened over another popup dims the one below, as the first one dims the screen: the common
// message box over the options, and the language list the options open inside themselves.
#include <gtest/gtest.h>

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/PopupOption.h"
#include "tests/render/ScreenAtlasStage.h"

namespace {

using render_testing::ScreenAtlasStage;

int brightness(ScreenAtlasStage& stage, int x, int y) {
    const eng::Color4B c = stage.renderer().readPixel(x, y);
    return c.r + c.g + c.b;
}

// Points on the options popup that neither the message box nor the language list covers.
const int kUncovered[][2] = {{60, 80}, {600, 80}, {60, 900}, {600, 880}};

class StackedPopups : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override { stage_.begin(GetParam()); }
    void TearDown() override { stage_.end(); }
    ScreenAtlasStage stage_;
};

TEST_P(StackedPopups, APopupOpenedOverAnotherDimsTheOneBelow) {
    using Open = std::function<void(PopupOption*)>;
    const std::pair<const char*, Open> cases[] = {
        {"message box",
         [](PopupOption*) { DlgCommonMsgBox::createDialog(nullptr, 0, "?", DlgCommonMsgBox::kOkOnly); }},
        {"language list", [](PopupOption* option) { option->onBtnLang(nullptr); }},
    };
    for (const auto& [name, open] : cases) {
        SCOPED_TRACE(name);
        auto* option = stage_.openPopup<PopupOption>(layout_contract::option::file);
        ASSERT_NE(option, nullptr);
        int before[4];
        for (int i = 0; i < 4; ++i) before[i] = brightness(stage_, kUncovered[i][0], kUncovered[i][1]);
        open(option);
        stage_.run(30);
        for (int i = 0; i < 4; ++i)
            EXPECT_LT(brightness(stage_, kUncovered[i][0], kUncovered[i][1]), before[i] * 3 / 4)
                << "at " << kUncovered[i][0] << ", " << kUncovered[i][1];
        EXPECT_TRUE(stage_.save(std::string("stacked_popups_") + GetParam() + ".png"));
        stage_.end();
        stage_.begin(GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StackedPopups, ::testing::Values("en", "ko"));

}  // namespace
