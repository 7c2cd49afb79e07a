// The ready popup over a running screen with the shipped game data and texts: owned free items, the gold
// and soul checks, empty and hidden slots, the cookie panel's text and refill, and the start with its
// "readyGame" request. Requests go to a server that never answers; each test answers them itself.
#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/SettingVal.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CommonCookiePanel.h"
#include "Classes/lobby/GameReadyLeaderBoardItem.h"
#include "Classes/lobby/PopupCookieShop.h"
#include "Classes/lobby/PopupCreatureShop.h"
#include "Classes/lobby/PopupGameReady.h"
#include "Classes/lobby/PopupGoldShop.h"
#include "Classes/lobby/PopupInvite.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/base/Value.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "protocol/GF.h"
#include "tests/lobby/LobbyPopupStage.h"
#include "tests/support/SilentServer.h"
#include "tests/support/TestSupport.h"

namespace {

namespace L = layout_contract::game_ready;

// Sets up the player's purse, owned items and a small item table, opens the ready popup on them
// and then taps its slots and buttons. Rows of this type go through useItems into the game data,
// and the popup's slots follow their order. A choice shows up in three places that must agree: the
// slot's own look, the popup's spent gold and the checked items in the game data. Owned items are
// chosen while the popup opens, so tests must fill the table and the owned counts before
// openReady. Nearly all of this state sits in singletons shared by the tests, which is why SetUp
// writes the user's values afresh.
struct Item {
    std::string uid;
    std::string paytype;
    int price;
};

class GameReadyPopup : public lobby_test::LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        // A fatal failure here ends SetUp and makes the framework skip the test body, so no test
        // runs without the local server.
        ASSERT_TRUE(server_.ok());
        ServerRequest::Inst()->setServerUrl(server_.url());
        MyUserInfo::Inst()->userId = "me";
        // Gold, souls and cookies start high enough for the prices used here; a test about a
        // shortage lowers the one it needs.
        MyUserInfo::Inst()->gold = 100000;
        MyUserInfo::Inst()->soul = 1000;
        MyUserInfo::Inst()->cookie = 5;
    }
    void TearDown() override {
        // A global that one test switches on. TearDown also runs after a failed assertion, so
        // guest mode cannot leak into the next test.
        GlobalVars::GuestMode = false;
        LobbyPopupStage::TearDown();
    }

    /// Replaces the shipped item table with `items` (in this order), keeping the rest of the document.
    void useItems(const std::vector<Item>& items, const std::vector<std::string>& extraUids = {}) {
        Json::Value doc;
        Json::CharReaderBuilder builder;
        std::string errors;
        const std::string text =
            testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &doc, &errors));
        Json::Value table;
        table["order"] = Json::Value(Json::arrayValue);
        table["data"] = Json::Value(Json::objectValue);
        for (const Item& item : items) {
            table["order"].append(item.uid);
            Json::Value& row = table["data"][item.uid];
            row["uid"] = item.uid;
            row["img"] = "item_power_up.png";
            row["desc"] = "str_item_desc_item_uid02";
            row["paytype"] = item.paytype;
            row["price"] = item.price;
        }
        for (const std::string& uid : extraUids) table["order"].append(uid);
        doc["item"] = table;
        ASSERT_TRUE(data()->makeGameDataFromJSon(Json::writeString(Json::StreamWriterBuilder(), doc)));
    }
    PopupGameReady* openReady() {
        auto* popup = open<PopupGameReady>(L::file);
        stepFrames(15);  // past the pop-in
        return popup;
    }
    DlgCommonMsgBox* messageBox(int tag) {
        DlgCommonMsgBox* found = nullptr;
        for (eng::Node* n :
             findAll([](eng::Node* n) { return dynamic_cast<DlgCommonMsgBox*>(n) != nullptr; }))
            if (static_cast<DlgCommonMsgBox*>(n)->getResultTag() == tag)
                found = static_cast<DlgCommonMsgBox*>(n);
        return found;
    }
    static std::string text(eng::Node* node) {
        auto* label = dynamic_cast<eng::Label*>(node);
        return label ? label->getString() : "<no label>";
    }
    /// A label of the popup's top bar (the lobby's bar: level, jewels, gold, souls).
    static eng::Node* topBarLabel(PopupGameReady* popup, const char* member) {
        auto* top = dynamic_cast<GameObject*>(popup->getMemberNode(L::mUILobbyTop));
        return top ? top->getMemberNode(member) : nullptr;
    }
    static bool shown(GameReadyLeaderBoardItem* slot, const char* member) {
        eng::Node* node = slot->getMemberNode(member);
        return node && node->isVisible();
    }
    static const eng::Value& checked() { return data()->getCheckedItems(); }
    static uint32_t requestState() { return ServerRequest::Inst()->requestIds().state(); }

    // The framework builds a new fixture for each test, so each has its own server, which lives
    // until after TearDown.
    testing_support::SilentServer server_;
};

TEST_F(GameReadyPopup, AnItemOwnedTwelveTimesIsFreeChosenAtOnceAndCannotBeDropped) {
    useItems({{"Item_Uid01", "gold", 1500}, {"Item_Uid02", "gold", 1000}});
    MyUserInfo::Inst()->getGameItemInfo()["Item_Uid01"] = {"Item_Uid01", 12};
    MyUserInfo::Inst()->getGameItemInfo()["Item_Uid02"] = {"Item_Uid02", -3};  // counts as none
    PopupGameReady* popup = openReady();
    ASSERT_NE(popup, nullptr);
    GameReadyLeaderBoardItem* owned = popup->getSlot(0);
    ASSERT_NE(owned, nullptr);

    auto* count = dynamic_cast<eng::Sprite*>(owned->getMemberNode(L::mItemCountSprite));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->getSpriteFrame(),
              eng::SpriteFrameCache::instance().getSpriteFrameByName("icon_more_9.png"));
    EXPECT_EQ(text(owned->getMemberNode(L::mSelectedPriceLabel)), "");
    EXPECT_FALSE(shown(owned, L::mGoldSprite)) << "no coin without a price";
    EXPECT_EQ(owned->getPayType(), "free");
    EXPECT_TRUE(owned->isSelected());
    EXPECT_FALSE(shown(owned, L::mNoneSelectedSprite));
    EXPECT_EQ(checked()["Item_Uid01"]["free"].asInt(), 0);

    tap(owned->getMemberNode(L::mBtnSelect));
    EXPECT_TRUE(owned->isSelected()) << "owned items stay chosen";
    EXPECT_TRUE(checked().has("Item_Uid01"));

    GameReadyLeaderBoardItem* paid = popup->getSlot(1);
    EXPECT_FALSE(shown(paid, L::mItemCountSprite));
    EXPECT_EQ(text(paid->getMemberNode(L::mNoneSelectedPriceLabel)), "1,000");
    EXPECT_TRUE(shown(paid, L::mGoldSprite));
    EXPECT_EQ(paid->getPayType(), "gold");
    EXPECT_FALSE(paid->isSelected());
}

TEST_F(GameReadyPopup, GoldIsCheckedAgainstEverythingAlreadyChosen) {
    useItems({{"Item_Uid01", "gold", 60}, {"Item_Uid02", "gold", 50}});
    MyUserInfo::Inst()->gold = 100;
    PopupGameReady* popup = openReady();
    ASSERT_NE(popup, nullptr);
    GameReadyLeaderBoardItem* first = popup->getSlot(0);
    GameReadyLeaderBoardItem* second = popup->getSlot(1);

    tap(first->getMemberNode(L::mBtnSelect));
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(shown(first, L::mSelectedBGLayer));
    EXPECT_EQ(popup->getSpentGold(), 60);
    EXPECT_EQ(checked()["Item_Uid01"]["gold"].asInt(), 60);

    tap(second->getMemberNode(L::mBtnSelect));
    EXPECT_FALSE(second->isSelected());
    EXPECT_EQ(popup->getSpentGold(), 60);
    EXPECT_FALSE(checked().has("Item_Uid02"));
    DlgCommonMsgBox* box = messageBox(PopupGameReady::kNoGoldTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(box->getMemberNode(layout_contract::common_msgbox::mLblTxt)),
              StringTable::String("str_creatureshop_nogold"));
    pressBack();
    EXPECT_EQ(messageBox(PopupGameReady::kNoGoldTag), nullptr);

    // Swapping: the first dropped, the second now fits.
    tap(first->getMemberNode(L::mBtnSelect));
    tap(second->getMemberNode(L::mBtnSelect));
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(popup->getSpentGold(), 50);
    EXPECT_EQ(checked().size(), 1u);
    EXPECT_EQ(checked()["Item_Uid02"]["gold"].asInt(), 50);
    stepFrames(80);
    EXPECT_EQ(text(topBarLabel(popup, layout_contract::lobby_top::mLblGold)), "50")
        << "the gold left after the choice";

    // Refused again, the player takes the offer of the gold shop: it opens over this popup.
    tap(first->getMemberNode(L::mBtnSelect));
    box = messageBox(PopupGameReady::kNoGoldTag);
    ASSERT_NE(box, nullptr);
    tap(box->getButton(layout_contract::common_msgbox::mBtnOk));
    stepFrames(2);
    auto* shop = findFirst<PopupGoldShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getAdapter()->getParent(), popup);
}

TEST_F(GameReadyPopup, SoulsAndTheFriendItemAreRefusedWithTheirOwnMessages) {
    useItems({{"disturbance", "soul", 30}, {"Item_Uid05", "gold", 10}});
    // 20 souls against a price of 30. Gold stays at 100000, so only the soul check can refuse this
    // slot.
    MyUserInfo::Inst()->soul = 20;
    PopupGameReady* popup = openReady();
    ASSERT_NE(popup, nullptr);
    tap(popup->getSlot(0)->getMemberNode(L::mBtnSelect));
    EXPECT_FALSE(popup->getSlot(0)->isSelected());
    ASSERT_NE(messageBox(PopupGameReady::kNoSoulTag), nullptr);
    pressBack();
    // No friend lends a creature: the friendship item is refused and the invitation offered.
    tap(popup->getSlot(1)->getMemberNode(L::mBtnSelect));
    // The price of 10 is easily covered, so the refusal comes from the friend rule and not from
    // the gold check.
    EXPECT_FALSE(popup->getSlot(1)->isSelected());
    EXPECT_EQ(popup->getSpentGold(), 0);
    DlgCommonMsgBox* box = messageBox(PopupGameReady::kNoFriendTag);
    ASSERT_NE(box, nullptr);
    // OK takes the player to the invitation popup, over the ready popup.
    const size_t adapters = openAdapters();
    tap(box->getButton(layout_contract::common_msgbox::mBtnOk));
    stepFrames(2);
    EXPECT_EQ(openAdapters(), adapters) << "the message box went, the invitations came";
    EXPECT_NE(findFirst<PopupInvite>(), nullptr);
    // The ready popup still sits in its own adapter, so the invitations have not taken its place.
    EXPECT_EQ(popup->getParent(), popup->getAdapter());
}

TEST_F(GameReadyPopup, EachBalanceShowsOnceAndTheTopBarFollowsTheSpend) {
    useItems({{"disturbance", "soul", 30}, {"Item_Uid02", "gold", 1500}});
    MyUserInfo::Inst()->gold = 14300;
    MyUserInfo::Inst()->soul = 1420;
    PopupGameReady* popup = openReady();
    ASSERT_NE(popup, nullptr);
    auto labelsReading = [&](const std::string& shown) {
        return findAll([&](eng::Node* n) {
                   auto* label = dynamic_cast<eng::Label*>(n);
                   return label && label->isVisible() && label->getString() == shown;
               })
            .size();
    };
    EXPECT_EQ(labelsReading("14,300"), 1u) << "the gold once, on the top bar";
    EXPECT_EQ(labelsReading("1,420"), 1u) << "the souls once, on the top bar";

    tap(popup->getSlot(0)->getMemberNode(L::mBtnSelect));
    tap(popup->getSlot(1)->getMemberNode(L::mBtnSelect));
    stepFrames(80);
    EXPECT_EQ(text(topBarLabel(popup, layout_contract::lobby_top::mLblSoul)), "1,390");
    EXPECT_EQ(text(topBarLabel(popup, layout_contract::lobby_top::mLblGold)), "12,800");
}

TEST_F(GameReadyPopup, AnOwnedFriendItemRefusedOnOpeningShowsAsNotChosen) {
    useItems({{"Item_Uid05", "gold", 10}});
    // Owned items are chosen during opening, so the friend rule is met without any tap.
    MyUserInfo::Inst()->getGameItemInfo()["Item_Uid05"] = {"Item_Uid05", 2};
    PopupGameReady* popup = openReady();
    ASSERT_NE(popup, nullptr);
    GameReadyLeaderBoardItem* slot = popup->getSlot(0);
    // The box is already up when the popup has opened. The slot must then fall back completely,
    // with the plain background shown, the selected one hidden and no stored choice.
    ASSERT_NE(messageBox(PopupGameReady::kNoFriendTag), nullptr);
    EXPECT_FALSE(slot->isSelected());
    EXPECT_FALSE(shown(slot, L::mSelectedBGLayer));
    EXPECT_TRUE(shown(slot, L::mNoneSelectedBGLayer));
    EXPECT_FALSE(checked().has("Item_Uid05"));
}

TEST_F(GameReadyPopup, SlotsBeyondTheItemOrderAreEmptyAndGuestsSeeNoSoulItemsTheyPayFor) {
    struct Case {
        bool guest;
        std::vector<bool> visible;  // slots 0 to 6
    };
    // Order: a soul item, a soul item owned free, a gold item, a uid without a record; three empty slots.
    const Case cases[] = {{false, {true, true, true, true, false, false, false}},
                          {true, {false, true, true, true, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guest ? "guest" : "player");
        // Set before the popup opens, because the slots are filled during opening.
        GlobalVars::GuestMode = c.guest;
        useItems({{"disturbance", "soul", 30}, {"fever_1time_plus", "soul", 20}, {"Item_Uid01", "gold", 10}},
                 {"no_such_item"});
        // One owned piece makes this soul item free, so a guest still sees it, while the soul item
        // in slot 0 with its price of 30 is hidden.
        MyUserInfo::Inst()->getGameItemInfo()["fever_1time_plus"] = {"fever_1time_plus", 1};
        PopupGameReady* popup = openReady();
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < L::slotCount; ++i) {
            ASSERT_NE(popup->getSlot(i), nullptr);
            // Slot 3 holds the uid without a record and still shows its item panel; only slots 4
            // to 6, past the end of the order, are empty.
            EXPECT_EQ(shown(popup->getSlot(i), L::mItemInfo), c.visible[i]) << "slot " << i;
            // Slots run downwards in steps of 83, from 581 for slot 0 to 581 - 498 = 83 for slot
            // 6. Hidden slots keep their place.
            EXPECT_FLOAT_EQ(popup->getSlot(i)->getPositionY(), 581.0f - 83.0f * i);
        }
        EXPECT_EQ(popup->getSlot(1)->getPayType(), "free");
        EXPECT_EQ(popup->getMemberNode(L::mSprInvite)->isVisible(), !c.guest);
        // Closes this case's popup before the next pass opens one in the other mode.
        popup->getAdapter()->hideDialog();
        stepFrames(1);
    }
}

TEST_F(GameReadyPopup, TheCookiePanelShowsTheSurplusTheCapOrTheTimeToTheNextCookie) {
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    // The cap is 5 cookies and one comes back every 480 seconds; all the expected texts below
    // follow from these two values.
    info.rechargableCookie = 5;
    info.cookieRegenInterval = 480;
    info.serverTime = 0;
    struct Case {
        int cookies;
        int sinceUsed;
        const char* text;
        int sprites;
    };
    // 7 cookies are 2 over the cap, hence "+2" with all five sprites. With 3 cookies and 95
    // seconds gone, 480 - 95 = 385 seconds are left, shown as 06:25; after 479 seconds one second
    // is left.
    const Case cases[] = {{7, 0, "+2", 5}, {5, 0, "Max", 5}, {3, 95, "06:25", 3}, {0, 479, "00:01", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MyUserInfo::Inst()->cookie = c.cookies;
        MyUserInfo::Inst()->cookieLastUsedAt = 10000;
        // The panel measures the time since the last cookie was used, so only the distance between
        // the two clocks matters, not the 10000.
        info.serverClock = 10000 + c.sinceUsed;
        auto* panel = dynamic_cast<CommonCookiePanel*>(Utils::readNodeFromLayout(L::cookiePanelFile, 0, 0));
        ASSERT_NE(panel, nullptr);
        screen_->addChild(panel);
        EXPECT_EQ(text(panel->getMemberNode(L::mLblTxt)), c.text);
        int sprites = 0;
        // Each visible sprite adds 1, so the sum is the number of cookies drawn; the members are
        // numbered from 1.
        for (int k = 1; k <= 5; ++k) sprites += panel->getMemberNode("mSpr" + std::to_string(k))->isVisible();
        EXPECT_EQ(sprites, c.sprites);
        panel->removeFromParent();
    }
}

TEST_F(GameReadyPopup, AnElapsedCookieTimerAsksForTheCookieOnceUntilACookieResponse) {
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    info.rechargableCookie = 5;
    info.cookieRegenInterval = 480;
    MyUserInfo::Inst()->cookie = 2;
    MyUserInfo::Inst()->cookieLastUsedAt = 10000;
    // 600 seconds have passed and the interval is 480, so the time left would be negative; the
    // panel stops at 00:00.
    info.serverClock = 10000 + 600;
    // Read before the panel joins the screen, because joining is what sends the request.
    const uint32_t before = requestState();
    auto* panel = dynamic_cast<CommonCookiePanel*>(Utils::readNodeFromLayout(L::cookiePanelFile, 0, 0));
    ASSERT_NE(panel, nullptr);
    screen_->addChild(panel);
    EXPECT_EQ(text(panel->getMemberNode(L::mLblTxt)), "00:00");
    EXPECT_TRUE(panel->isRefillPending());
    EXPECT_NE(requestState(), before);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::updateCookieCntByAuto);
    const uint32_t sent = requestState();
    // Updates the text by hand, as a later tick would, with the timer still elapsed. Without the
    // pending flag each update would send another request.
    panel->updateCookieTxt();
    EXPECT_EQ(requestState(), sent) << "no second request while one is pending";

    // A failure leaves it frozen; a successful cookie response ends the wait and refreshes the panel.
    dropRequests();
    ServerRequest::Inst()->dispatchResponse(GF::PT::updateCookieCntByAuto, false, 0, Json::Value());
    EXPECT_TRUE(panel->isRefillPending());
    // The new count must be in place before the response is dispatched, since the panel reads it
    // from MyUserInfo when it refreshes.
    MyUserInfo::Inst()->cookie = 5;
    // The answer is to another request type than the one sent: any cookie response that succeeds
    // may end the wait, not just the refill's own.
    ServerRequest::Inst()->dispatchResponse(GF::PT::recvGameMsg, true, 1, Json::Value(Json::objectValue));
    EXPECT_FALSE(panel->isRefillPending());
    EXPECT_TRUE(panel->getMemberNode("mSpr5")->isVisible());
    EXPECT_EQ(text(panel->getMemberNode(L::mLblTxt)), "Max");
}

TEST_F(GameReadyPopup, StartNamesOnlyTheFreeItemsAndReachesTheLoadingScreenOnSuccess) {
    useItems({{"Item_Uid01", "gold", 100},
              {"Item_Uid02", "gold", 250},
              {"disturbance", "soul", 30},
              {"fever_1time_plus", "soul", 20}});
    // Owning this one makes it free, so it is already chosen when the popup opens.
    MyUserInfo::Inst()->getGameItemInfo()["fever_1time_plus"] = {"fever_1time_plus", 2};
    PopupGameReady* popup = openReady();
    ASSERT_NE(popup, nullptr);
    // Only the three paid slots are tapped; together with the owned item that makes the four
    // choices checked next.
    for (int i = 0; i < 3; ++i) tap(popup->getSlot(i)->getMemberNode(L::mBtnSelect));
    ASSERT_EQ(checked().size(), 4u);

    tap(popup->getButton("mBtnStart"));
    EXPECT_TRUE(popup->isStartRequested());
    ASSERT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::readyGame);
    const Json::Value& sent = ServerRequest::Inst()->getLastRequestData();
    // The uid list has a comma after the uid even when it is the last one. Paid items do not
    // appear in it; they reach the server only as sums.
    EXPECT_EQ(sent[GF::Key::gameItems].asString(), "fever_1time_plus,");
    // 100 + 250 = 350 gold. The souls are 30 and not 50, because the owned item's price of 20 is
    // not charged.
    EXPECT_EQ(sent[GF::Key::gold].asInt(), 350);
    EXPECT_EQ(sent[GF::Key::soul].asInt(), 30);
    EXPECT_EQ(popup->getMemberNode(L::mEatAniNode)->getChildren().size(), 1u);
    // The expected count follows the sound setting, so the test holds with sound on or off.
    EXPECT_EQ(effectPlays(L::eatSound), SettingVal::isSoundOn() ? 1 : 0);

    // A refusal keeps the popup; the next success goes on to loading.
    answer(GF::PT::readyGame, false);
    stepFrames(2);
    // No scene change may be waiting after a refusal, or the game would load without the server's
    // consent.
    EXPECT_EQ(director().getPendingScene(), nullptr);
    pressBack();  // the error dialog
    Json::Value accepted;
    // What is left after the purchase: 100000 - 350 = 99650.
    accepted["gold"] = 99650;
    answer(GF::PT::readyGame, true, accepted);
    // The loading screen does not come up at once after the answer, so the test steps until it is
    // the current layer.
    ASSERT_TRUE(stepUntil([] { return BaseLayer::CurrLayer == Constants::LayerName::GameLoading; }, 10));
    EXPECT_EQ(checked().size(), 4u) << "the game reads the chosen items";
}

TEST_F(GameReadyPopup, WithoutACookieStartOpensTheCookieShopAndSendsNothing) {
    useItems({{"Item_Uid01", "gold", 100}});
    MyUserInfo::Inst()->cookie = 0;
    PopupGameReady* popup = openReady();
    ASSERT_NE(popup, nullptr);
    // Read once the popup is open, so that only requests caused by the tap on start would change
    // it.
    const uint32_t before = requestState();
    tap(popup->getButton("mBtnStart"));
    stepFrames(2);
    EXPECT_EQ(requestState(), before);
    EXPECT_FALSE(popup->isStartRequested());
    auto* shop = findFirst<PopupCookieShop>();
    ASSERT_NE(shop, nullptr);
    // The cookie shop's way on to the gold shop.
    shop->sendMessageToHandler(PopupCookieShop::kResultGoldShop);
    stepFrames(2);
    EXPECT_NE(findFirst<PopupGoldShop>(), nullptr);
    // The gold shop takes the cookie shop's place and is not stacked on top of it.
    EXPECT_EQ(findFirst<PopupCookieShop>(), nullptr);
}

TEST_F(GameReadyPopup, TheInviteButtonOpensTheInvitationPopup) {
    PopupGameReady* popup = openReady();
    ASSERT_NE(popup, nullptr);
    tap(popup->getButton("mBtnInviteFriend"));
    // The popup is searched for only after a couple of frames, which gives the tap time to take
    // effect.
    stepFrames(2);
    EXPECT_NE(findFirst<PopupInvite>(), nullptr);
}

TEST_F(GameReadyPopup, TheCreatureShopOpensOverThePopupAndClosesBackToAUsablePopup) {
    useItems({{"Item_Uid01", "gold", 100}});
    PopupGameReady* popup = openReady();
    ASSERT_NE(popup, nullptr);
    const size_t adapters = openAdapters();
    // Calls the popup's shop handler directly with the result code that asks for the creature
    // shop, so no button is needed.
    popup->onDlgShop(PopupGameReady::kResultNextShop);
    stepFrames(2);
    auto* creatureShop = findFirst<PopupCreatureShop>();
    ASSERT_NE(creatureShop, nullptr);
    creatureShop->onBtnClose(nullptr);
    stepFrames(20);
    // The count is back where it was before the shop opened, so closing leaves no adapter behind.
    EXPECT_EQ(openAdapters(), adapters);
    // Choosing an item shows that touches reach the ready popup again; the price of 100 is well
    // within the gold set up.
    tap(popup->getSlot(0)->getMemberNode(L::mBtnSelect));
    EXPECT_TRUE(popup->getSlot(0)->isSelected());
}

}  // namespace
