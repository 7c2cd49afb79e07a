// What a first start passes through besides the login: the consent popup with its two text panels,
// the intro, the tutorial pages and the tutorial popups that ignore the back key.
#include <gtest/gtest.h>

#include "engine/io/Language.h"

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/EulaPanel.h"
#include "Classes/lobby/IntroMainLayer.h"
#include "Classes/lobby/PopupArticle.h"
#include "Classes/lobby/PopupTutorial.h"
#include "Classes/lobby/TutorialMainLayer.h"
#include "engine/scene/Label.h"
#include "tests/frame/FrameStage.h"

namespace frame_test {
namespace {

namespace L = layout_contract::article;

// Puts a plain BaseLayer on the stage for the popups to open over, and collects the consent
// popup's answers in results. GoogleTest builds a new fixture object for each test, so the list
// starts out empty.
class FirstStartScreensTest : public FrameStage {
  protected:
    void SetUp() override {
        FrameStage::SetUp();
        screen = BaseLayer::create();
        scene()->addChild(screen);
        stepFrames(1);
    }
    PopupArticle* openArticle() {
        // The cast gives null if the layout's root is another class. The callers assert on that
        // before they touch the popup.
        auto* popup = dynamic_cast<PopupArticle*>(DlgMessageBox::createDialog(screen, L::file, false));
        if (popup) popup->setHandler([this](int r) { results.push_back(r); });
        stepFrames(1);
        return popup;
    }
    // The opacity of the OK sprite is how the popup shows whether it would accept a close, so the
    // tests read the consent state from it.
    static uint8_t okOpacity(PopupArticle* p) {
        return p->getMemberNode(layout_contract::message_box::mSprOk)->getOpacity();
    }
    BaseLayer* screen = nullptr;
    std::vector<int> results;
};

TEST_F(FirstStartScreensTest, ConsentNeedsBothTicksBeforeContinueCloses) {
    PopupArticle* popup = openArticle();
    ASSERT_NE(popup, nullptr);
    // Two sprites share the place of one tick box: the S sprite is visible while it is ticked and
    // the D sprite while it is not.
    EXPECT_FALSE(popup->getMemberNode(L::mSprAgree1S)->isVisible());
    EXPECT_TRUE(popup->getMemberNode(L::mSprAgree1D)->isVisible());
    EXPECT_EQ(okOpacity(popup), PopupArticle::kOkDimmed);

    popup->onBtnAgree1(nullptr);
    EXPECT_TRUE(popup->getMemberNode(L::mSprAgree1S)->isVisible());
    EXPECT_FALSE(popup->getMemberNode(L::mSprAgree1D)->isVisible());
    EXPECT_EQ(okOpacity(popup), PopupArticle::kOkDimmed);
    popup->onBtnAgree2(nullptr);
    EXPECT_EQ(okOpacity(popup), PopupArticle::kOkReady);
    popup->onBtnAgree2(nullptr);  // both ticked, then one unticked: refused again
    EXPECT_EQ(okOpacity(popup), PopupArticle::kOkDimmed);

    // The second tick is missing here, so closing gives no answer and leaves the popup up, with a
    // message box opened as the reason.
    popup->onBtnClose(nullptr);
    stepFrames(1);
    EXPECT_TRUE(results.empty());
    EXPECT_NE(find("DlgCommonMsgBox"), nullptr);  // "str_eula_check"
    EXPECT_NE(find("PopupArticle"), nullptr);

    popup->onBtnAgree2(nullptr);
    popup->onBtnClose(nullptr);
    stepFrames(1);
    // Comparing the whole list proves two things: the refused close added nothing, and the
    // accepted one answered a single time.
    EXPECT_EQ(results, std::vector<int>{DlgMessageBox::kResultOk});
}

TEST_F(FirstStartScreensTest, ConsentPanelsShowTheTermsLineByLine) {
    PopupArticle* popup = openArticle();
    ASSERT_NE(popup, nullptr);
    auto* service = dynamic_cast<EulaPanel*>(popup->getMemberNode(L::mEula1));
    auto* privacy = dynamic_cast<EulaPanel*>(popup->getMemberNode(L::mEula2));
    ASSERT_NE(service, nullptr);
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(service->dataSource().text(), PopupArticle::loadEula(PopupArticle::eulaFile(false)));
    EXPECT_GT(service->dataSource().lines().size(), 20u);
    EXPECT_NE(service->dataSource().text(), privacy->dataSource().text());
    ASSERT_NE(service->getTableView(), nullptr);
    EXPECT_GT(service->getTableView()->usedCellCount(), 0u);
    EXPECT_EQ(service->getTableView()->getViewSize().height, 250);

    service->setEula("one\ntwo\nthree");
    EXPECT_EQ(service->dataSource().lines().size(), 3u);
    EXPECT_EQ(service->getTableView()->usedCellCount(), 3u);
    // The first line sits at the top.
    EXPECT_GT(service->getTableView()->offsetFromIndex(0).y, service->getTableView()->offsetFromIndex(2).y);

    EXPECT_EQ(PopupArticle::loadEula("eula/missing.txt"), "");
    service->setEula(PopupArticle::loadEula("eula/missing.txt"));
    EXPECT_EQ(service->getTableView()->usedCellCount(), 1u);  // one empty line; the boxes still work
}

TEST_F(FirstStartScreensTest, TheTermsAreKoreanOnlyForAKoreanPlayer) {
    // "약관" (terms) and "개인정보" (personal data) appear in the Korean texts only.
    auto korean = [](const std::string& text) {
        return text.find("\xEC\x95\xBD\xEA\xB4\x80") != std::string::npos ||
               text.find("\xEA\xB0\x9C\xEC\x9D\xB8\xEC\xA0\x95\xEB\xB3\xB4") != std::string::npos;
    };
    const std::pair<const char*, bool> cases[] = {{"ko", true}, {"en", false}, {"ja", false}};
    for (const auto& [lang, inKorean] : cases) {
        SCOPED_TRACE(lang);
        eng::setLanguageOverride(lang);
        for (bool privacy : {false, true}) {
            const std::string text = PopupArticle::loadEula(PopupArticle::eulaFile(privacy));
            EXPECT_GT(text.size(), 1000u);
            EXPECT_EQ(korean(text), inKorean);
        }
    }
    eng::setLanguageOverride("");
}

TEST_F(FirstStartScreensTest, TutorialPlaysAPageSoundAtEachTurnAndSkipsOnce) {
    eng::Scene* tutorial = TutorialScene::scene();
    ASSERT_NE(tutorial, nullptr);
    director().replaceScene(tutorial);
    stepFrames(1);
    auto* layer = dynamic_cast<TutorialMainLayer*>(BaseLayer::getRunningLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(BaseLayer::CurrLayer, "tutorial");
    stepFrames(1);
    EXPECT_EQ(layer->pagesTurned(), 1);
    // pagesTurned counts the first page too. The second turn has to fall between the two waits,
    // after about 1.45 s and before about 1.52 s, and the third has to be done once 3.25 s have
    // passed.
    stepUntil([&] { return layer->getElapsed() > 1.45f; });
    EXPECT_EQ(layer->pagesTurned(), 1);
    stepUntil([&] { return layer->getElapsed() > 1.52f; });
    EXPECT_EQ(layer->pagesTurned(), 2);
    stepUntil([&] { return layer->getElapsed() > 3.25f; });
    EXPECT_EQ(layer->pagesTurned(), 3);
    // After the last page the count must stand still, however long the layer goes on running.
    stepFrames(60);
    EXPECT_EQ(layer->pagesTurned(), 3);

    pressBack();
    layer->onBtnSkip(nullptr);
    // Depending on how far the director has got, the requested switch is either already fading or
    // still waiting, so both states count as leaving.
    EXPECT_TRUE(director().isInTransition() || director().getPendingScene() != nullptr);
}

TEST_F(FirstStartScreensTest, NextTurnsTheTutorialPageAtOnceAndStartsTheGameFromTheLast) {
    namespace L = layout_contract::tutorial;
    director().replaceScene(TutorialScene::scene());
    stepFrames(2);
    auto* layer = dynamic_cast<TutorialMainLayer*>(BaseLayer::getRunningLayer());
    ASSERT_NE(layer, nullptr);
    auto* next = dynamic_cast<eng::Label*>(layer->getMemberNode(L::mLblNext));
    ASSERT_NE(next, nullptr);
    // The dots mark the page shown.
    auto shows = [&](int page) {
        eng::Node* dot = layer->getMemberNode(page == 1   ? L::mPageDot1
                                              : page == 2 ? L::mPageDot2
                                                          : L::mPageDot3);
        return dot && dot->getColor() == TutorialMainLayer::kDotShown;
    };
    EXPECT_EQ(layer->currentPage(), 1);
    EXPECT_TRUE(shows(1));
    EXPECT_FALSE(shows(2));

    tap(layer->getMemberNode("mBtnNext"));
    EXPECT_EQ(layer->currentPage(), 2);  // long before the animation's own turn at 1.5 s
    EXPECT_LT(layer->getElapsed(), 1.6f);
    EXPECT_TRUE(shows(2));
    EXPECT_FALSE(shows(1));
    EXPECT_EQ(next->getTextKey(), "str_tutorial_next");

    tap(layer->getMemberNode("mBtnNext"));
    EXPECT_EQ(layer->currentPage(), 3);
    EXPECT_EQ(next->getTextKey(), "str_tutorial_start");
    stepFrames(5);
    EXPECT_EQ(layer->pagesTurned(), 3);  // each page's sound once, the skipped turns included
    EXPECT_FALSE(director().isInTransition() || director().getPendingScene() != nullptr);

    tap(layer->getMemberNode("mBtnNext"));
    EXPECT_TRUE(director().isInTransition() || director().getPendingScene() != nullptr);
}

TEST_F(FirstStartScreensTest, IntroNamesItselfStaysHiddenAndLeadsToTheTitle) {
    IntroMainLayer* intro = IntroMainLayer::create();
    scene()->addChild(intro);
    stepFrames(1);
    // The intro is the first screen after the bookkeeping was reset, so there is no previous one
    // yet. Its own name turns up here once the title has replaced it.
    EXPECT_EQ(BaseLayer::PrevLayer, "");
    EXPECT_FALSE(intro->isVisible());
    // Finding the title is not enough, as its node can be on the stage while the transition still
    // runs; the wait covers both.
    ASSERT_TRUE(
        stepUntil([&] { return find("TitleMainLayer") != nullptr && !director().isInTransition(); }, 120));
    EXPECT_EQ(BaseLayer::PrevLayer, "intro");
}

TEST_F(FirstStartScreensTest, TutorialPopupsIgnoreTheBackKeyWhereOtherPopupsClose) {
    std::vector<int> heard;
    for (bool tutorial : {false, true}) {
        // Created right before it joins the stage: the frame's pool drain would take it otherwise.
        DlgMessageBox* popup = tutorial ? PopupTutorial::create() : DlgMessageBox::create();
        // The offset tells the two popups apart in one list: the plain popup reports 100 plus its
        // result, the tutorial popup the bare result.
        popup->setHandler([&heard, tutorial](int r) { heard.push_back(tutorial ? r : 100 + r); });
        screen->addChild(popup);
        stepFrames(1);
        pressBack();
        stepFrames(1);
    }
    // A single entry with the offset means that the plain popup closed once and the tutorial popup
    // gave no answer at all.
    EXPECT_EQ(heard, std::vector<int>{100 + DlgMessageBox::kResultClose});
}

}  // namespace
}  // namespace frame_test
