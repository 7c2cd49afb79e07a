// Popups over a running screen: the back key, stacked popups with their touch priorities, the common
// message box's looks and answers, and the wait screen.
#include <gtest/gtest.h>

#include "Classes/server/TitleMainLayer.h"

#include <algorithm>
#include <vector>

#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GameWait.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/WaitPanel.h"
#include "engine/scene/Label.h"
#include "tests/frame/FrameStage.h"

namespace frame_test {
namespace {

namespace L = layout_contract::common_msgbox;

/// A screen node that records the common message box's answers.
class Recorder : public eng::Node, public KwGameMsgBoxHandler {
  public:
    // An answer is stored as the box's tag followed by the button, so {2, 1} means that box 2 was
    // answered with button 1.
    void onKwGameMsgBoxResult(int tag, int button) override { answers.push_back({tag, button}); }
    std::vector<std::pair<int, int>> answers;
};

// Starts with the title on the stage and keeps its layer as the screen that popups open over. The
// recorder never joins the stage; it only takes the answers.
class PopupTest : public FrameStage {
  protected:
    void SetUp() override {
        FrameStage::SetUp();
        startAtTitle();
        screen = BaseLayer::getRunningLayer();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // screen without checking it again.
        ASSERT_NE(screen, nullptr);
    }
    DlgCommonMsgBox* open(int tag, const std::string& text, int type = DlgCommonMsgBox::kOkCancel) {
        // No parent is passed: the box opens over the running layer, and the answer is null if
        // there is none.
        DlgCommonMsgBox* box = DlgCommonMsgBox::createDialog(&recorder, tag, text, type);
        stepFrames(15);  // past the pop-in
        return box;
    }
    // Counts the adapters that sit directly under the screen, not the boxes inside them. An
    // adapter left without a popup therefore counts too.
    size_t openPopups() const {
        size_t n = 0;
        for (eng::Node* child : screen->getChildren())
            if (dynamic_cast<DialogBaseAdapter*>(child)) ++n;
        return n;
    }
    BaseLayer* screen = nullptr;
    Recorder recorder;
};

TEST_F(PopupTest, BackKeyClosesTheNewestPopupWithResultZeroThenTheNext) {
    DlgCommonMsgBox* first = open(1, "first");
    DlgCommonMsgBox* second = open(2, "second");
    ASSERT_TRUE(first && second);
    // From bottom to top the handlers are now the screen, the first box and the second box. Each
    // back press below takes off the top one and uncovers the next.
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), second);
    pressBack();
    EXPECT_EQ(recorder.answers, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(openPopups(), 1u);
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), static_cast<BackBtnHandler*>(first));
    pressBack();
    EXPECT_EQ(recorder.answers.back(), (std::pair<int, int>{1, 0}));
    EXPECT_EQ(openPopups(), 0u);
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), screen);
}

TEST_F(PopupTest, OnlyTheNewestPopupTakesTouchesAndItsButtonsBeatItsBackground) {
    DlgCommonMsgBox* first = open(1, "first");
    DlgCommonMsgBox* second = open(2, "second");
    ASSERT_TRUE(first && second);
    // A lower number is asked first. The checks fix this order: the second box's buttons, its
    // background, then the first box's buttons. The second background thus stops a touch before
    // anything in the first box sees it.
    int secondBackground = second->getAdapter()->touchPriority();
    EXPECT_LT(secondBackground, first->getAdapter()->touchPriority());
    for (auto& button : second->buttons()) EXPECT_LT(button.second->getTouchPriority(), secondBackground);
    for (auto& button : first->buttons()) EXPECT_LT(secondBackground, button.second->getTouchPriority());

    // Both boxes sit at the screen centre: the tap lands on both OK buttons; only the newest answers.
    tap(second->getButton(L::mBtnOk));
    EXPECT_EQ(recorder.answers, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(openPopups(), 1u);
    // With the second box gone, a tap at the same place reaches the first one.
    tap(first->getButton(L::mBtnOk));
    EXPECT_EQ(recorder.answers.back(), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(openPopups(), 0u);
}

TEST_F(PopupTest, APopupGrowsWithAnOvershootAndFadesInThenLeavesAtOnceWhileItsPictureFades) {
    DlgCommonMsgBox* box = DlgCommonMsgBox::createDialog(&recorder, 1, "motion", DlgCommonMsgBox::kOkOnly);
    ASSERT_NE(box, nullptr);
    DialogBaseAdapter* adapter = box->getAdapter();
    EXPECT_LT(box->getScale(), 0.9f);
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_EQ(adapter->getOpacity(), 0);
    float largest = 0;
    for (int frame = 0; frame < 18; ++frame) {  // 0.3 s
        stepFrames(1);
        largest = std::max(largest, box->getScale());
    }
    EXPECT_GT(largest, 1.005f);  // the overshoot
    EXPECT_LT(largest, 1.06f);   // slight
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_EQ(adapter->getOpacity(), DialogBaseAdapter::kDimOpacity);

    // Closing answers and leaves the screen in the same frame; only a picture without children remains,
    // gone a fraction of a second later.
    const size_t children = screen->getChildren().size();
    tap(box->getButton(L::mBtnOk));
    EXPECT_EQ(recorder.answers, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(openPopups(), 0u);
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), screen);
    EXPECT_EQ(screen->getChildren().size(), children);
    stepFrames(12);
    EXPECT_EQ(screen->getChildren().size(), children - 1);
}

TEST_F(PopupTest, DimmedBackgroundSwallowsTouchesMeantForTheScreen) {
    open(1, "question");
    tap(find("mBtnGuestLogin"));
    // A fade takes a fifth of a second, so after 20 frames a switch set off by the tap would show
    // in CurrLayer.
    stepFrames(20);
    EXPECT_EQ(BaseLayer::CurrLayer, "title");
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(recorder.answers.empty());
}

TEST_F(PopupTest, MessageBoxShowsTheTextAndItsTypeSetsTheButtons) {
    DlgCommonMsgBox* box = open(3, "Do you want to exit?", DlgCommonMsgBox::kOkOnly);
    ASSERT_NE(box, nullptr);
    auto* label = dynamic_cast<eng::Label*>(box->getMemberNode(L::mLblTxt));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Do you want to exit?");
    // With a single button, OK moves to the middle at x = 0 and the close button is hidden.
    EXPECT_EQ(box->getButton(L::mBtnOk)->getPositionX(), 0);
    EXPECT_FALSE(box->getButton(L::mBtnClose)->isVisible());
    EXPECT_EQ(box->getResultTag(), 3);
    EXPECT_EQ(box->getMsgBoxHandler(), &recorder);
}

TEST_F(PopupTest, TagZeroAnswersNoHandlerAndNoRunningLayerShowsNothing) {
    DlgCommonMsgBox* box = open(0, "no answer wanted");
    ASSERT_NE(box, nullptr);
    // open passed the recorder, but tag 0 stands for no answer and the box keeps no handler. The
    // back key then closes it without a record.
    EXPECT_EQ(box->getMsgBoxHandler(), nullptr);
    pressBack();
    EXPECT_TRUE(recorder.answers.empty());
    BaseLayer::setRunningLayer(nullptr);
    EXPECT_EQ(DlgCommonMsgBox::createDialog(&recorder, 1, "x", 0), nullptr);
}

TEST_F(PopupTest, ScreenBackKeyOpensTheExitQuestionOverTheTitle) {
    pressBack();
    // The screen opens this box itself rather than through open, so the wait for the pop-in is
    // repeated here.
    stepFrames(15);
    ASSERT_EQ(openPopups(), 1u);
    auto* box = dynamic_cast<DlgCommonMsgBox*>(find("DlgCommonMsgBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dynamic_cast<eng::Label*>(box->getMemberNode(L::mLblTxt))->getString(), "Do you want to exit?");
    // The question now holds the back key, so a second press closes it instead of asking again.
    pressBack();
    EXPECT_EQ(openPopups(), 0u);
}

TEST_F(PopupTest, AFileWhoseRootIsNotAPopupLeavesTheDimmedAdapterAndAnswersNull) {
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    // The title's layout has a screen as its root, not a popup. showDialog answers null, yet the
    // adapter is already on the screen, so the caller still has to hide it.
    EXPECT_EQ(adapter->showDialog(screen, layout_contract::title::file), nullptr);
    EXPECT_EQ(openPopups(), 1u);
    adapter->hideDialog();
    stepFrames(1);
    EXPECT_EQ(openPopups(), 0u);
}

TEST_F(PopupTest, WaitScreenSwallowsTouchesUntilHiddenAndScreensHideItWhenTheyEnter) {
    WaitPanel::Inst()->showWaitScreen(true);
    ASSERT_NE(WaitPanel::Inst()->currentWaitNode(), nullptr);
    EXPECT_NE(dynamic_cast<GameWait*>(WaitPanel::Inst()->currentWaitNode()), nullptr);
    EXPECT_EQ(WaitPanel::Inst()->currentWaitNode()->getParent(), screen);
    // The buttons show once the title's login chain asks for a choice; here they are shown directly,
    // and a tap that reaches one plays its press animation.
    auto* title = dynamic_cast<TitleMainLayer*>(screen);
    ASSERT_NE(title, nullptr);
    title->showLoginBtn(true);
    eng::Node* guest = find("mBtnGuestLogin");
    stepFrames(1);
    tap(guest);
    stepFrames(20);
    EXPECT_EQ(BaseLayer::CurrLayer, "title");
    // No running action means that the press animation never began: the wait screen took the
    // touch.
    EXPECT_EQ(guest->getNumberOfRunningActions(), 0u);

    WaitPanel::Inst()->showWaitScreen(true);  // a second show replaces the first
    EXPECT_EQ(find("GameWait"), WaitPanel::Inst()->currentWaitNode());
    WaitPanel::Inst()->showWaitScreen(false);
    EXPECT_EQ(WaitPanel::Inst()->currentWaitNode(), nullptr);
    EXPECT_EQ(find("GameWait"), nullptr);

    WaitPanel::Inst()->showWaitScreen(true);
    tap(guest);  // swallowed
    EXPECT_EQ(guest->getNumberOfRunningActions(), 0u);
    WaitPanel::Inst()->showWaitScreen(false);
    // The same tap as before, now without the wait screen, does start the animation. This shows
    // that the zero counts above come from the wait screen and not from a tap that missed the
    // button.
    tap(guest);
    EXPECT_GT(guest->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(WaitPanel::Inst()->currentWaitNode(), nullptr);
}

}  // namespace
}  // namespace frame_test
