/*
 * Feeds made-up touches and back-key presses to the dispatchers and compares the calls the
 * handlers receive. A touch is offered to the targeted handlers by priority, and each answers
 * whether it claims it. A claim decides who gets the rest of that touch, and a swallowing claim
 * also hides it from the handlers after it. Hooks inside the handlers add or remove others in the
 * middle of a dispatch. The handlers write to one shared journal, which is emptied before each
 * touch test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Keypad.h"
#include "engine/input/TouchDispatcher.h"

using eng::Touch;
using eng::TouchDispatcher;

namespace {

std::vector<std::string> journal;

struct Claimer : eng::TargetedTouchDelegate {
    std::string id;
    bool claims;
    // Runs after the call is logged and before the claim is returned, so whatever it changes
    // happens while the dispatcher is still offering the touch.
    std::function<void()> onBegan;
    Claimer(std::string i, bool c) : id(std::move(i)), claims(c) {}
    bool onTouchBegan(Touch*) override {
        journal.push_back(id + " began");
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch*) override { journal.push_back(id + " moved"); }
    void onTouchEnded(Touch*) override { journal.push_back(id + " ended"); }
    void onTouchCancelled(Touch*) override { journal.push_back(id + " cancelled"); }
};

// Only began and ended are recorded, so a move or a cancel sent to a standard handler would not
// show in the journal.
struct Standard : eng::StandardTouchDelegate {
    void onTouchesBegan(const eng::TouchSet& s) override { journal.push_back("std began " + std::to_string(s.size())); }
    void onTouchesEnded(const eng::TouchSet&) override { journal.push_back("std ended"); }
};

class TouchDispatch : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    // A new dispatcher for each test, so no registration carries over. Handlers declared in a test
    // body are destroyed before it, so touches must be sent while they are in scope.
    TouchDispatcher d;
};

}  // namespace

// No handler claims the touch, so it passes all four: -128 first, then the two at 0 in the order
// they were added, then 10.
TEST_F(TouchDispatch, PriorityOrderThenRegistrationOrder) {
    Claimer late("late0", false), low("low", false), first("first0", false);
    d.addTargetedDelegate(&late, 0, true);
    d.addTargetedDelegate(&low, 10, true);
    d.addTargetedDelegate(&first, -128, true);
    Claimer sameAsLate("next0", false);
    d.addTargetedDelegate(&sameAsLate, 0, true);
    d.touchBegan(1, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"first0 began", "late0 began", "next0 began", "low began"}));
}

TEST_F(TouchDispatch, ASwallowingClaimHidesTheTouchFromLaterHandlers) {
    // `below` would also claim the touch if it were asked, so its missing line shows that the
    // swallowing claim stopped the offer.
    Claimer top("top", true), below("below", true);
    Standard standard;
    d.addTargetedDelegate(&top, -1, true);
    d.addTargetedDelegate(&below, 0, true);
    d.addStandardDelegate(&standard, 0);
    d.touchBegan(1, {5, 5});
    d.touchMoved(1, {6, 6});
    d.touchEnded(1, {6, 6});
    EXPECT_EQ(journal, (std::vector<std::string>{"top began", "top moved", "top ended"}));
}

TEST_F(TouchDispatch, ANonSwallowingClaimSharesTheTouchAndStandardHandlersComeLast) {
    Claimer top("top", true), below("below", true), decliner("decliner", false);
    Standard standard;
    d.addStandardDelegate(&standard, -500);  // standard handlers come after every targeted one
    d.addTargetedDelegate(&top, -1, false);
    // Registered as swallowing, but it declines. Swallowing takes effect only with a claim, so the
    // touch goes on to `below`, and the decliner hears nothing of its end.
    d.addTargetedDelegate(&decliner, 0, true);
    d.addTargetedDelegate(&below, 1, false);
    d.touchBegan(1, {5, 5});
    d.touchEnded(1, {5, 5});
    EXPECT_EQ(journal, (std::vector<std::string>{"top began", "decliner began", "below began", "std began 1", "top ended",
                                                 "below ended", "std ended"}));
}

TEST_F(TouchDispatch, HandlersAddedDuringADispatchJoinFromTheNextEvent) {
    Claimer adder("adder", true), added("added", true);
    adder.onBegan = [&] { d.addTargetedDelegate(&added, -10, true); };
    // Does not swallow, so the touch stays open to others. If the new handler joined at once,
    // nothing would hide touch 1 from it.
    d.addTargetedDelegate(&adder, 0, false);
    d.touchBegan(1, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"adder began"}));
    journal.clear();
    // Cleared so that a later touch cannot register the same handler again.
    adder.onBegan = nullptr;
    d.touchEnded(1, {0, 0});  // `added` never claimed touch 1
    // The added handler now stands first at -10 and swallows touch 2, so `adder` at 0 is not
    // offered it.
    d.touchBegan(2, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"adder ended", "added began"}));
}

TEST_F(TouchDispatch, HandlersRemovedDuringADispatchAreNotCalledAgain) {
    // The remover declines, so touch 1 would go on to `victim` next. Only the removal keeps it
    // away.
    Claimer remover("remover", false), victim("victim", true);
    remover.onBegan = [&] { d.removeDelegate(&victim); };
    d.addTargetedDelegate(&remover, 0, true);
    d.addTargetedDelegate(&victim, 1, true);
    d.touchBegan(1, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"remover began"}));
}

TEST_F(TouchDispatch, CancelAllAndDisabledDelivery) {
    Claimer c("c", true);
    d.addTargetedDelegate(&c, 0, true);
    d.touchBegan(1, {0, 0});
    d.setDispatchEvents(false);  // cancels what is in progress
    d.touchBegan(2, {0, 0});
    // Touch 1 was already cancelled when delivery was switched off, so this end reaches nobody.
    // Touch 2 began while delivery was off and was never tracked, hence the count of 0.
    d.touchEnded(1, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"c began", "c cancelled"}));
    EXPECT_EQ(d.activeTouchCount(), 0u);
}

TEST(Keypad, BackReachesEveryHandlerAndRemovalDuringDispatchIsSafe) {
    eng::KeypadDispatcher k;
    struct H : eng::KeypadDelegate {
        int backs = 0;
        std::function<void()> hook;
        void keyBackClicked() override {
            ++backs;
            if (hook) hook();
        }
    } a, b;
    // `a` is called before `b`, so the first press removes `b` before its turn. The second press
    // removes it again, and that must do nothing.
    a.hook = [&] { k.removeDelegate(&b); };
    k.addDelegate(&a);
    k.addDelegate(&b);
    k.dispatchBack();
    k.dispatchBack();
    EXPECT_EQ(a.backs, 2);
    EXPECT_EQ(b.backs, 0);
}
