/*
 * Checks the stack of back-key handlers and the counter that hands out touch priorities, both
 * reached through shared instances. The fixture empties the handler stack before and after its
 * tests, since whatever one test pushes would still be there for the next. The touch priority test
 * has no fixture, so it resets its counter itself.
 */
#include "Classes/frame/BackBtnManager.h"

#include <gtest/gtest.h>

#include "Classes/frame/TouchPriorityManager.h"

namespace {

struct CountingHandler : BackBtnHandler {
    int clicks = 0;
    void onBackBtnClicked() override { ++clicks; }
};

class BackBtnManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { BackBtnManager::Inst()->clear(); }
    // The handlers are locals of the test body and are gone by now; clearing drops the addresses
    // still on the stack.
    void TearDown() override { BackBtnManager::Inst()->clear(); }
};

TEST_F(BackBtnManagerTest, NewestHandlerTakesTheKeyAndPoppingRestoresThePrevious) {
    CountingHandler screen, popup;
    BackBtnManager* m = BackBtnManager::Inst();
    m->pushHandler(&screen);
    m->pushHandler(&popup);
    m->process();
    EXPECT_EQ(popup.clicks, 1);
    EXPECT_EQ(screen.clicks, 0);
    m->popHandler(&popup);
    m->process();
    EXPECT_EQ(screen.clicks, 1);
}

TEST_F(BackBtnManagerTest, PopRemovesEveryOccurrenceAndIgnoresAbsentHandlers) {
    CountingHandler a, b, absent;
    BackBtnManager* m = BackBtnManager::Inst();
    m->pushHandler(&a);
    m->pushHandler(&b);
    m->pushHandler(&a);
    m->popHandler(&absent);
    EXPECT_EQ(m->handlers().size(), 3u);
    // a was pushed first and third, so one pop takes the stack from three entries to one.
    m->popHandler(&a);
    ASSERT_EQ(m->handlers().size(), 1u);
    EXPECT_EQ(m->getCurrHandler(), &b);
}

TEST_F(BackBtnManagerTest, EmptyStackOrNullTopDoesNothing) {
    BackBtnManager* m = BackBtnManager::Inst();
    EXPECT_EQ(m->getCurrHandler(), nullptr);
    m->process();
    m->pushHandler(nullptr);
    m->process();  // a null handler on top is skipped, not called
    EXPECT_EQ(m->getCurrHandler(), nullptr);
}

TEST(TouchPriorityManagerTest, EachCallAnswersAHigherPriorityThanTheMenus) {
    TouchPriorityManager* t = TouchPriorityManager::Inst();
    t->reset();
    EXPECT_EQ(t->getPriority(), -130);
    EXPECT_EQ(t->getPriority(), -131);
    EXPECT_LT(t->lastPriority(), -128);
}

}  // namespace
