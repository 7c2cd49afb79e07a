// The creature shop over a screen with the shipped boxes and creatures: the strip's stop on the drawn
// creature, the balance checks before a draw, the busy shop, the cards with "+level" and the quick
// redraw, the tutorial's free draw, and draws that fail or come back unreadable.
#include <gtest/gtest.h>

#include <set>

#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureBuyItem.h"
#include "Classes/lobby/CreatureShopCard.h"
#include "Classes/lobby/CreatureShopItemPanel.h"
#include "Classes/lobby/CreaureShopGachaCard.h"
#include "Classes/lobby/PopupCreatureInstall.h"
#include "Classes/lobby/PopupCreatureShop.h"
#include "engine/scene/LabelBMFont.h"
#include "protocol/GF.h"
#include "tests/lobby/CreatureProfile.h"
#include "tests/lobby/CurrencyShopStage.h"

namespace {

namespace L = layout_contract::creature_shop;

// Fixture for a shop whose draws a test finishes by hand. The usual path is openShop(),
// chooseAndConfirm() to send the request, answer() to play the server's reply, runStrip() to wait
// for the strip, then card() for the result. The server stays silent, so a confirmed draw keeps
// the shop busy until the test answers it.
class CreatureShop : public lobby_test::CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        MyUserInfo* me = MyUserInfo::Inst();
        // These balances can pay for a draw from each box the tests use: cshop_03 costs 30 jewels,
        // cshop_01 100 souls, and cshop_02 is paid in gold. A test about short balances sets its
        // own.
        me->diamond = 50;
        me->gold = 20000;
        me->soul = 150;
        // Keeps the tutorial pages, which belong to steps 2 and 3, from opening over the shop. The
        // tutorial test sets its step before it calls openShop().
        me->gameTutorialStep = 5;
    }
    // Collects the results the shop closes with when `results` is given. The callback keeps the
    // pointer, so the vector has to outlive the shop.
    PopupCreatureShop* openShop(std::vector<int>* results = nullptr) {
        auto* shop = open<PopupCreatureShop>(L::file, [results](int r) {
            if (results) results->push_back(r);
        });
        stepFrames(20);
        return shop;
    }
    /// Chooses box `uid` the way its ball does, and confirms with OK.
    void chooseAndConfirm(PopupCreatureShop* shop, const std::string& uid) {
        // The price goes into the one argument that matches the box's currency and the other two
        // stay 0. For cshop_03 at 30 jewels the last three arguments are 30, 0, 0. An unknown uid
        // starts no draw, so press() then finds no confirmation to answer.
        for (const CreatureBuyItemInfo* box : InfoManager::Inst()->getCreatureBuyItemInfo()) {
            if (box->uid != uid) continue;
            const int price = box->price;
            // The three prices are passed in the order jewels, souls, gold, which differs from the
            // order the balances are set in above.
            shop->rollingGacha(uid, box->min_grade, box->max_grade, box->price_type == "gem" ? price : 0,
                               box->price_type == "soul" ? price : 0, box->price_type == "gold" ? price : 0);
        }
        stepFrames(2);
        press(messageBox(), true);
    }
    void runStrip(PopupCreatureShop* shop) {
        // Ten seconds of frames leave room for the strip's 7.55. A failed ASSERT here ends this
        // helper but not the calling test, so callers still check card() or centreCard() for null.
        ASSERT_TRUE(stepUntil([shop] { return !shop->getPanel()->isSelecting(); }, 60 * 10));
        stepFrames(2);
    }
    // Looks the card up afresh on each call, because a redraw replaces it. Null when no card is
    // open.
    CreaureShopGachaCard* card() const { return findFirst<CreaureShopGachaCard>(); }
};

// Drives the panel directly, without a request or a purchase. The test's own handler records the
// id that the panel reports at its stop.
TEST_F(CreatureShop, TheStripStopsWithTheDrawnCreatureAtTheCentreAfterItsThreeLegs) {
    auto* shop = openShop();
    ASSERT_NE(shop, nullptr);
    CreatureShopItemPanel* panel = shop->getPanel();
    ASSERT_NE(panel, nullptr);
    std::string heard;
    panel->setHandler([&heard](const std::string& id) { heard = id; });
    const ShopCreatureItem drawn = InfoManager::Inst()->getCreatureItemById("creature_09");
    // The first two arguments are the lowest and highest grade to spin over, and the last is the
    // creature that the strip must stop on.
    panel->startSelectAni(3, 4, drawn);
    // A box of grades 3 and 4 spins only over creatures of those grades.
    for (const ShopCreatureItem& c : panel->getCandidates()) EXPECT_GE(static_cast<int>(c.grade), 3) << c.uid;
    // The strip stops at a fixed place, so the result depends on the drawn creature sitting at
    // this fixed index among the candidates.
    EXPECT_EQ(panel->getCandidates()[CreatureShopItemPanel::kDrawnCandidate].uid, "creature_09");

    stepFrames(60 * 7);  // 7 of its 7.55 seconds
    EXPECT_TRUE(panel->isSelecting());
    EXPECT_TRUE(heard.empty());
    // 7.55 seconds are 453 frames. After the 420 already stepped, the stop is due about 33 frames
    // into these 60.
    ASSERT_TRUE(stepUntil([panel] { return !panel->isSelecting(); }, 60));
    // The card's own x plus the strip's x gives its distance from the centre. With the strip at
    // -3579, the card at 3579 lands on 0.
    EXPECT_NEAR(panel->getStripX(), -3579, 0.5);
    ASSERT_NE(panel->centreCard(), nullptr);
    EXPECT_NEAR(panel->centreCard()->getPosition().x + panel->getStripX(), 0, 0.5);
    EXPECT_EQ(panel->centreCard()->getCreatureId(), "creature_09");
    EXPECT_EQ(heard, "creature_09");
    // 2.5 seconds later it drifts again over every grade.
    stepFrames(60 * 3);
    // Three seconds have passed since the stop, so after the pause of 2.5 about half a second of
    // drift has moved the strip further left.
    EXPECT_TRUE(panel->isAutoScroll());
    EXPECT_LT(panel->getStripX(), -3579);
}

TEST_F(CreatureShop, CandidatesRepeatTheShuffledRangeToFortyAndAnEmptyRangeStillStopsOnTheDraw) {
    auto* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const std::vector<ShopCreatureItem> list = CreatureShopItemPanel::makeCandidateList(1, 2);
    // Eight creatures have grade 1 or 2, so forty places hold five full rounds.
    ASSERT_EQ(list.size(), 40u);
    std::set<std::string> firstRound;
    for (int i = 0; i < 8; ++i) firstRound.insert(list[i].uid);
    EXPECT_EQ(firstRound.size(), 8u) << "each creature of grades 1 and 2 once per round";
    // The order is shuffled once and then repeated, so index 8 equals index 0 and index 39 equals
    // index 7.
    for (size_t i = 8; i < list.size(); ++i) EXPECT_EQ(list[i].uid, list[i % 8].uid) << i;
    EXPECT_TRUE(CreatureShopItemPanel::makeCandidateList(5, 9).empty());

    CreatureShopItemPanel* panel = shop->getPanel();
    // No creature has a grade from 5 to 9, so the spin has no candidates of its own. The drawn
    // creature must still reach the centre, or the player would not see what was drawn.
    panel->startSelectAni(5, 9, InfoManager::Inst()->getCreatureItemById("creature_16"));
    runStrip(shop);
    ASSERT_NE(panel->centreCard(), nullptr);
    EXPECT_EQ(panel->centreCard()->getCreatureId(), "creature_16");
}

TEST_F(CreatureShop, ATapOnABallInTheListAsksToDrawFromItsBox) {
    auto* shop = openShop();
    ASSERT_NE(shop, nullptr);
    auto balls = findAll([](eng::Node* n) { return dynamic_cast<CreatureBuyItem*>(n) != nullptr; });
    ASSERT_EQ(balls.size(), 3u) << "one ball per box";
    auto* last = dynamic_cast<CreatureBuyItem*>(balls.back());
    ASSERT_NE(last->getBox(), nullptr);
    EXPECT_EQ(labelOf(last, L::mLblPrice), Utils::convertToMoney(last->getBox()->price));
    // Taps the ball's own origin, converted to screen space, so the touch goes through the normal
    // input path and not straight to a handler.
    tapAt(last->convertToWorldSpace(eng::Vec2(0, 0)));
    stepFrames(2);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_creatureshop_rolling"));
    // The box is remembered as the pending draw while the question is still open, which is how OK
    // knows what to send.
    EXPECT_EQ(shop->getPendingDraw().uid, last->getBox()->uid);
}

TEST_F(CreatureShop, TheBalanceIsCheckedJewelsGoldSoulsAndShortBalancesSendNothing) {
    struct Case {
        const char* box;
        int diamond, gold, soul;
        const char* text;     // the message, or "" when the draw goes out
        const char* okOpens;  // the shop the message's OK opens, or ""
    };
    // Each refused case is short in the box's own currency and rich in the other two, so a check
    // of the wrong balance would let it through. The last case has exactly the 30 jewels needed
    // and nothing else, so an equal balance must pass.
    const Case cases[] = {
        {"cshop_03", 29, 99999, 999, "str_creatureshop_nogem", "PopupJewelShop"},
        {"cshop_02", 999, 11999, 999, "str_creatureshop_nogold", "PopupGoldShop"},
        {"cshop_01", 999, 99999, 99, "str_creatureshop_nosoul", ""},
        {"cshop_03", 30, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        MyUserInfo::Inst()->diamond = c.diamond;
        MyUserInfo::Inst()->gold = c.gold;
        MyUserInfo::Inst()->soul = c.soul;
        auto* shop = openShop();
        ASSERT_NE(shop, nullptr);
        // Taken after the shop has opened, so that requests made by opening it are not counted as
        // draws.
        const uint32_t before = requestState();
        chooseAndConfirm(shop, c.box);
        stepFrames(2);
        if (*c.text) {
            EXPECT_EQ(requestsSince(before), 0) << c.box;
            EXPECT_FALSE(shop->isBusy());
            EXPECT_EQ(boxText(messageBox()), StringTable::String(c.text)) << c.box;
            press(messageBox(), true);
            stepFrames(2);
            // The shops are message boxes too, so the newest one is either the shop that OK opened
            // or, for souls, the creature shop itself.
            auto* top = findFirst<DlgMessageBox>();
            if (*c.okOpens) {
                ASSERT_NE(top, nullptr);
                EXPECT_STREQ(top->className(), c.okOpens) << c.box;
                // Closes the shop on top first, so that the creature shop below can be closed at
                // the end of the case.
                top->onBtnClose(nullptr);
                stepFrames(20);
            } else {
                EXPECT_EQ(top, shop) << c.box;
            }
        } else {
            EXPECT_EQ(requestsSince(before), 1);
            EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::gachaCreature);
            EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["diamond"].asInt(), 30);
            EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["uid"].asString(), "cshop_03");
            EXPECT_TRUE(shop->isBusy());
            // A busy shop ignores its close button, so the draw has to be answered before the case
            // can clean up. A refusal does that without a strip or a card.
            answer(GF::PT::gachaCreature, false);
            stepFrames(2);
            press(messageBox(), true);  // the common error dialog
        }
        stepFrames(2);
        shop->onBtnClose(nullptr);
        stepFrames(20);
        // Clears what the case left outstanding before the next one starts.
        dropRequests();
    }
    EXPECT_EQ(openAdapters(), 0u) << "every shop closed";
}

TEST_F(CreatureShop, WhileADrawIsOutEveryButtonAndTheBackKeyAreIgnored) {
    std::vector<int> results;
    auto* shop = openShop(&results);
    chooseAndConfirm(shop, "cshop_02");
    ASSERT_TRUE(shop->isBusy());
    const size_t adapters = openAdapters();
    // The handlers are called directly, so the test covers the shop's own busy check and does not
    // depend on whether the buttons accept touches.
    for (const char* selector :
         {L::onBtnUpgradeShop, L::onBtnEquip, L::onBtnList, L::onBtnGoldShop, L::onBtnDiamondShop}) {
        shop->onResolveControlSelector(selector)(nullptr);
        stepFrames(2);
    }
    pressBack();
    shop->onBtnClose(nullptr);
    stepFrames(2);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(openAdapters(), adapters) << "nothing opened over the busy shop";
    const uint32_t before = requestState();
    // The 150 souls would pay for this box at 100, so the missing confirmation comes from the busy
    // state and not from a short balance.
    shop->rollingGacha("cshop_01", 1, 2, 0, 100, 0);
    stepFrames(2);
    EXPECT_EQ(requestsSince(before), 0);
    EXPECT_EQ(messageBox(), nullptr);

    // The draw comes back: the strip runs, the card shows, and the shop takes its buttons again.
    answer(GF::PT::gachaCreature, true, creature_testing::drawAnswer("creature_05", 1));
    EXPECT_TRUE(shop->getPanel()->isSelecting());
    runStrip(shop);
    // The shop stays busy through the strip as well as the request, and is free again once the
    // card is due.
    EXPECT_FALSE(shop->isBusy());
    ASSERT_NE(card(), nullptr);
    card()->onBtnOk(nullptr);
    stepFrames(20);
    // The same selector that was ignored above now closes the shop. A single entry in `results`
    // also shows that the earlier presses were not kept for later.
    shop->onResolveControlSelector(L::onBtnUpgradeShop)(nullptr);
    EXPECT_EQ(results, std::vector<int>{PopupCreatureShop::kResultUpgradeShop});
}

TEST_F(CreatureShop, TheCardShowsLevelAndPowerAndItsRedrawSkipsConfirmationAndStrip) {
    // The player already owns the creature at level 2, so the answer with level 3 is an upgrade
    // and not a first copy.
    creature_testing::giveCreatures({{"creature_11", 2}});
    auto* shop = openShop();
    chooseAndConfirm(shop, "cshop_03");
    answer(GF::PT::gachaCreature, true, creature_testing::drawAnswer("creature_11", 3));
    runStrip(shop);
    ASSERT_NE(card(), nullptr);
    auto* level = dynamic_cast<eng::LabelBMFont*>(card()->getMemberNode(L::mLevelBMFont));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isVisible());
    // Level 3 shows "+2", while the creature drawn at level 1 further down shows no level label.
    EXPECT_EQ(level->getString(), "+2");
    auto* power = dynamic_cast<eng::LabelBMFont*>(card()->getMemberNode(L::mPowerLabel));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->getString(), "120+20");
    EXPECT_EQ(labelOf(card(), L::mPriceLabel), "30");

    // Draw again: straight to the server, and the answer straight to the next card.
    const uint32_t before = requestState();
    // On this card the close handler draws again, while OK closes it. The first answer carried no
    // balance, so the 50 jewels are still there to pay the 30 once more.
    card()->onBtnClose(nullptr);
    stepFrames(2);
    EXPECT_EQ(requestsSince(before), 1);
    EXPECT_EQ(messageBox(), nullptr) << "no confirmation";
    EXPECT_TRUE(shop->isQuickRedraw());
    answer(GF::PT::gachaCreature, true, creature_testing::drawAnswer("creature_13", 1));
    EXPECT_FALSE(shop->getPanel()->isSelecting()) << "no strip";
    stepFrames(20);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->getCreatureId(), "creature_13");
    EXPECT_FALSE(card()->getMemberNode(L::mLevelBMFont)->isVisible()) << "a new creature has no +level";
    // The back key closes the card without paying for another draw.
    const uint32_t beforeBack = requestState();
    // The jewels would still cover another draw, so sending nothing is the back key's doing and
    // not the balance check's.
    pressBack();
    stepFrames(2);
    EXPECT_EQ(requestsSince(beforeBack), 0);
    EXPECT_EQ(card(), nullptr);
}

TEST_F(CreatureShop, AFailedOrUnreadableDrawFreesTheShopWithAMessageAndShowsNoCard) {
    struct Case {
        const char* what;
        bool succ;
        Json::Value data;
        const char* text;
    };
    Json::Value noId(Json::objectValue);
    // A balance without a creature: the draw cannot be shown, yet the 8,000 gold must still be
    // taken over from the answer.
    noId["gold"] = 8000;
    const Case cases[] = {
        {"refused", false, Json::Value(Json::objectValue), "str_creatureshop_draw_failed"},
        {"no creature id", true, noId, "str_creatureshop_draw_unknown"},
        {"empty creature id", true, creature_testing::drawAnswer("", 1), "str_creatureshop_draw_unknown"},
        {"unknown creature", true, creature_testing::drawAnswer("creature_99", 1),
         "str_creatureshop_draw_unknown"},
    };
    for (const Case& c : cases) {
        // The second case leaves 8,000 gold, too little for cshop_02, so the balance is restored
        // before each draw.
        MyUserInfo::Inst()->gold = 20000;
        auto* shop = openShop();
        chooseAndConfirm(shop, "cshop_02");
        ASSERT_TRUE(shop->isBusy()) << c.what;
        // Drops the request still waiting on the silent server, so that the response dispatched by
        // hand is the one the shop handles.
        eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
        ServerRequest::Inst()->dispatchResponse(GF::PT::gachaCreature, c.succ, c.succ ? 1 : 5, c.data);
        stepFrames(2);
        EXPECT_FALSE(shop->isBusy()) << c.what;
        EXPECT_FALSE(shop->getPanel()->isSelecting()) << c.what;
        EXPECT_EQ(card(), nullptr) << c.what;
        EXPECT_EQ(boxText(messageBox()), StringTable::String(c.text)) << c.what;
        // Only what the server said changes the balance.
        EXPECT_EQ(MyUserInfo::Inst()->getGold(), c.succ && c.data.isMember("gold") ? 8000 : 20000) << c.what;
        press(messageBox(), true);
        stepFrames(2);
        shop->onBtnClose(nullptr);
        stepFrames(20);
    }
}

TEST_F(CreatureShop, TheTutorialStepsOpenTheirPagesAndSendTheirRequests) {
    // Step 2: the page over the shop; its OK moves the tutorial to step 3, which draws for free.
    MyUserInfo::Inst()->gameTutorialStep = PopupCreatureShop::kTutorialFreeDrawStep;
    auto* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The shop is itself a DlgMessageBox, so finding one proves nothing until it is compared with
    // the shop.
    auto* page = findFirst<DlgMessageBox>();
    ASSERT_NE(page, shop);
    EXPECT_NE(page->getChildByTag(L::tutorialDescTag), nullptr);
    page->onBtnOk(nullptr);
    stepFrames(2);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::gameTutorialFinished);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()[GF::Key::gameTutorialFinished].asInt(), 3);
    // The free draw waits for the server to confirm step 3. Pressing OK on the page sends just the
    // step.
    Json::Value step3(Json::objectValue);
    step3[GF::Key::gameTutorialFinished] = 3;
    answer(GF::PT::gameTutorialFinished, true, step3);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::gachaCreature);
    const Json::Value draw = ServerRequest::Inst()->getLastRequestData();
    EXPECT_EQ(draw["uid"].asString(), "cshop_03") << "the last box";
    // One sum covers the three prices. The request must still name the box, since the server gets
    // no price to tell it by.
    EXPECT_EQ(draw["diamond"].asInt() + draw["gold"].asInt() + draw["soul"].asInt(), 0);
    EXPECT_EQ(shop->getPendingDraw().jewelPrice, 30) << "a redraw pays the box's price";
    EXPECT_TRUE(shop->isBusy());

    // Step 3: the card's close opens the second page, whose OK opens the equipment.
    answer(GF::PT::gachaCreature, true, creature_testing::drawAnswer("creature_12", 1));
    runStrip(shop);
    ASSERT_NE(card(), nullptr);
    card()->onBtnOk(nullptr);
    stepFrames(2);
    auto* page2 = findFirst<DlgMessageBox>();
    ASSERT_NE(page2, nullptr);
    // Without the page, the newest message box would be the shop, so the cast has to fail.
    EXPECT_EQ(dynamic_cast<PopupCreatureShop*>(page2), nullptr);
    page2->onBtnOk(nullptr);
    stepFrames(2);
    EXPECT_NE(findFirst<PopupCreatureInstall>(), nullptr);
}

}  // namespace
