// The jewel, gold and cookie shops over a running screen with the shipped layouts and texts: what each
// shows of its price list, what a press sends (or asks first), the balance checks that send nothing,
// the results they close with, and the thanks once the server has credited a purchase. Store reports
// are delivered the way the store bridge's callback delivers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/frame/Utils.h"
#include "Classes/lobby/PopupCookieShop.h"
#include "Classes/lobby/PopupGoldShop.h"
#include "Classes/lobby/PopupGoldShopItem.h"
#include "Classes/lobby/PopupJewelShop.h"
#include "Classes/lobby/PopupJewelShopItem.h"
#include "Classes/lobby/ShopTexts.h"
#include "bridge/KwGameIAP.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/lobby/CurrencyShopStage.h"

namespace lobby_test {
namespace {

namespace J = layout_contract::jewel_shop;
namespace G = layout_contract::gold_shop;
namespace C = layout_contract::cookie_shop;

// Builds one row of the jewel shop's list. The uid has to be unique within a list, because
// section() stores the rows under it, but two rows may share a store id. The price is text to
// show, not a number.
Json::Value gem(const std::string& uid, const std::string& storeId, const std::string& price, int jewels) {
    Json::Value row;
    row["uid"] = uid;
    row["store_id"] = storeId;
    row["store_price"] = price;
    row["gem"] = std::to_string(jewels);  // numbers come as decimal strings
    return row;
}
// Builds one row of the gold shop's list: `jewelCost` jewels buy `gold` gold. The cost sits one
// level deeper than in a jewel row, under "price" inside "price".
Json::Value goldOffer(const std::string& uid, int jewelCost, int gold) {
    Json::Value row;
    row["uid"] = uid;
    row["gold"] = std::to_string(gold);
    row["price"]["price"] = std::to_string(jewelCost);
    return row;
}

// Compares the sprite's frame with the cache's entry for that name by identity, not by picture. A
// null node or one that is not a sprite gives false.
bool showsFrame(eng::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite &&
           sprite->getSpriteFrame() == eng::SpriteFrameCache::instance().getSpriteFrameByName(frame);
}

TEST(ShopTexts, OnlyTheFirstStringPlaceholderTakesTheArgument) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // A doubled percent sign becomes one, so "100%% of %s" gives "100% of 6,500", while a lone one
    // at the end stays. After the first %s is filled, a second is left as text.
    const Case cases[] = {
        {"Buy %s gold?", "Buy 6,500 gold?"}, {"%s and %s", "6,500 and %s"},
        {"%d %i %n %s", "%d %i %n 6,500"},  // never read as printf conversions
        {"100%% of %s", "100% of 6,500"},    {"no placeholder", "no placeholder"},
        {"trailing %", "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shop_texts::formatWithOne(c.format, "6,500"), c.expected) << c.format;
}

TEST(ShopTexts, AStorePriceShowsInTheCurrencyTheStoreReported) {
    struct Case {
        const char* reported;
        const char* expected;
    };
    const Case cases[] = {
        {"1.99 USD", "$1.99"},
        {"1200 KRW",
         "\u20A9"
         "1,200"},
        {"12,000.00 KRW",
         "\u20A9"
         "12,000"},
        {"120 JPY",
         "\u00A5"
         "120"},
        {"EUR 0.99",
         "\u20AC"
         "0.99"},
        {"4.50 CHF", "4.50 CHF"},  // no sign: as reported
        {"free", "free"},
        {"", "$0.99"},  // nothing reported: the game data's price
    };
    for (const Case& c : cases)
        EXPECT_EQ(shop_texts::shownStorePrice(c.reported, "$0.99"), c.expected) << c.reported;
}

// Jewel shop -------------------------------------------------------------------------------------------

class JewelShop : public CurrencyShopStage {
  protected:
    // Opens the shop with the results it closes with collected in `results`. An empty vector later
    // means that the shop has reported no result.
    PopupJewelShop* openShop() {
        return open<PopupJewelShop>(J::file, [this](int result) { results.push_back(result); });
    }
    /// The store reports a purchase of `productId` with `result`, as its callback does.
    static void storeReports(const char* productId, KwGameIAPPurchaseType result) {
        // Goes through the shared store object and not to the shop, so a report arrives only if
        // the shop has registered itself as the handler.
        KwGameIAP::sharedInstance()->onPurchaseProductResult(productId, result);
    }
    std::vector<int> results;
};

TEST_F(JewelShop, AShortListShowsOnlyItsProductsAndAnEmptyPlaceDoesNothing) {
    reloadGameData([](Json::Value& doc) {
        Json::Value s =
            section({gem("g1", "js.short.1", "$0.99", 10), gem("g2", "js.short.2", "$2.99", 33),
                     gem("g3", "js.short.3", "$9.99", 1200), gem("g4", "js.short.4", "$49.99", 7500)});
        s["order"].append("listed_without_data");
        doc["gemshop"] = s;
    });
    PopupJewelShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(KwGameIAP::sharedInstance()->getHandler(), static_cast<KwGameIAPHandler*>(shop));
    ASSERT_EQ(shop->getItems().size(), 4u);

    const char* counts[] = {"10", "33", "1,200", "7,500"};
    const char* prices[] = {"$0.99", "$2.99", "$9.99", "$49.99"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("place " + std::to_string(i + 1));
        PopupJewelShopItem* node = shop->getItemNode(i);
        ASSERT_NE(node, nullptr);
        eng::Node* button = shop->getButton("mBtnItem" + std::to_string(i + 1));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(node->isVisible(), i < 4);
        EXPECT_EQ(button->isVisible(), i < 4);
        if (i >= 4) continue;
        EXPECT_EQ(labelOf(node, J::mLblCnt), counts[i]);
        EXPECT_EQ(labelOf(node, J::mLblNeedCash), prices[i]);
        EXPECT_TRUE(showsFrame(node->getMemberNode(J::mSprSprite),
                               "jewelshop_jewel_" + std::to_string(i + 1) + ".png"));
    }
    // Products go to the store as the shop sells them; no empty id ever does.
    for (const char* id : {"js.short.1", "js.short.4"}) {
        const KwGameIAPItem* product = KwGameIAP::sharedInstance()->getProductInfo(id);
        ASSERT_NE(product, nullptr) << id;
        EXPECT_EQ(product->productType, PopupJewelShop::kProductType);
        EXPECT_FALSE(product->hasProductInfo);
    }
    EXPECT_EQ(KwGameIAP::sharedInstance()->getProductInfo(""), nullptr);
    // The store's own description replaces the game data's price, in the player's currency.
    KwGameIAP::sharedInstance()->onProductInfoResult("js.short.2", "3900 KRW", "33 jewels");
    EXPECT_EQ(labelOf(shop->getItemNode(1), J::mLblNeedCash),
              "\u20A9"
              "3,900");
    EXPECT_EQ(labelOf(shop->getItemNode(0), J::mLblNeedCash), "$0.99");

    // The selector of an empty place buys nothing, and a report for the empty id credits nothing.
    const uint32_t before = requestState();
    shop->buyItem(5);
    storeReports("", kwiap::kPurchaseSucceeded);
    EXPECT_EQ(requestState(), before);

    // Leaving stops the listening: a late report credits nothing.
    pressBack();
    EXPECT_EQ(results, std::vector<int>{DlgMessageBox::kResultClose});
    EXPECT_EQ(KwGameIAP::sharedInstance()->getHandler(), nullptr);
    const uint32_t sent = requestState();
    storeReports("js.short.1", kwiap::kPurchaseSucceeded);
    EXPECT_EQ(requestState(), sent);
}

TEST_F(JewelShop, AListLongerThanSixKeepsTheFirstSix) {
    reloadGameData([](Json::Value& doc) {
        std::vector<Json::Value> rows;
        // Row i sells i jewels, so the count shown in a place tells which row filled it.
        for (int i = 1; i <= 7; ++i)
            rows.push_back(gem("g" + std::to_string(i), "js.long." + std::to_string(i), "$1", i));
        doc["gemshop"] = section(rows);
    });
    PopupJewelShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->getItems().size(), 6u);
    EXPECT_EQ(shop->getItems().back().storeId, "js.long.6");
    EXPECT_EQ(labelOf(shop->getItemNode(5), J::mLblCnt), "6");
    // The seventh product is not registered with the store either, so it is left out altogether
    // and not merely hidden.
    EXPECT_EQ(KwGameIAP::sharedInstance()->getProductInfo("js.long.7"), nullptr);
}

TEST_F(JewelShop, OnlyAReportedPurchaseOfAKnownProductIsCreditedOnce) {
    reloadGameData([](Json::Value& doc) {
        // Two products with one store id: the later one is what that id credits.
        doc["gemshop"] = section({gem("g1", "js.buy.1", "$0.99", 10), gem("g2", "js.buy.2", "$2.99", 33),
                                  gem("g3", "js.buy.2", "$3.99", 40)});
    });
    // Known to the store object but not on this shop's list. Together with the id registered
    // nowhere, it covers both ways a reported product can be unknown to the shop.
    KwGameIAPItem foreign;
    foreign.productId = "js.not.in.this.shop";
    KwGameIAP::sharedInstance()->addProductInfo(foreign);
    PopupJewelShop* shop = openShop();
    ASSERT_NE(shop, nullptr);

    struct Case {
        const char* productId;
        KwGameIAPPurchaseType result;
        int credited;  // jewels of the one request sent; 0: none sent
    };
    // The cancelled and the two failed results credit nothing, while any other result listed here
    // does, 7 included. For js.buy.2 the credit is 40, from g3, and not the 33 of g2.
    const Case cases[] = {
        {"js.buy.1", kwiap::kPurchaseSucceeded, 10},
        {"js.buy.1", kwiap::kRestoreSucceeded, 10},
        {"js.buy.1", kwiap::kPurchaseCancelled, 0},
        {"js.buy.1", kwiap::kRestoreFailed, 0},
        {"js.buy.1", kwiap::kPurchaseFailed, 0},
        {"js.buy.1", 7, 10},
        {"js.buy.2", kwiap::kPurchaseSucceeded, 40},
        {"js.not.in.this.shop", kwiap::kPurchaseSucceeded, 0},
        {"js.never.registered", kwiap::kPurchaseSucceeded, 0},
    };
    // One shop serves all the cases, so the same product is reported several times. Each
    // successful report sends one request of its own, and an earlier report does not block a later
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.productId) + " result " + std::to_string(c.result));
        const uint32_t before = requestState();
        storeReports(c.productId, c.result);
        if (c.credited == 0) {
            EXPECT_EQ(requestState(), before);
            continue;
        }
        EXPECT_EQ(requestsSince(before), 1) << "exactly one request";
        EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateDiamondByShop");
        // The request's "uid" holds the store id, such as js.buy.1, and not the row's own uid, g1.
        EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["uid"].asString(), c.productId);
        EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["diamond"].asInt(), c.credited);
        // Removes the unanswered request, so that the next case starts with none outstanding.
        dropRequests();
    }
    EXPECT_EQ(messageBox(), nullptr) << "no message for what was not bought";
}

TEST_F(JewelShop, TheServersCreditIsThankedForButNotAFailureOrAnotherScreensSpending) {
    PopupJewelShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Another screen spent jewels just before: its answer is not this shop's purchase.
    answer("updateDiamondByShop", true);
    EXPECT_EQ(messageBox(), nullptr);

    // This test runs on the shipped list, so the id is taken from the shop and not written out
    // here.
    const std::string storeId = shop->getItems().front().storeId;
    storeReports(storeId.c_str(), kwiap::kPurchaseSucceeded);
    // The purchase was reported, but the server refused the credit. An error box is expected, and
    // it must not carry the thanks.
    answer("updateDiamondByShop", false);
    DlgCommonMsgBox* error = messageBox();
    ASSERT_NE(error, nullptr) << "the request layer reports the failure";
    EXPECT_NE(boxText(error), StringTable::String("str_cashshop_thankyou"));
    // Closes the error box and not the shop, which still has to hear the next report. With the box
    // gone, the next messageBox() cannot return it by mistake.
    pressBack();

    storeReports(storeId.c_str(), kwiap::kPurchaseSucceeded);
    // The server answers with the new total and not with an amount to add, which is why the
    // balance below is exactly 10.
    Json::Value credited;
    credited["diamond"] = 10;
    answer("updateDiamondByShop", true, credited);
    DlgCommonMsgBox* thanks = messageBox();
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(boxText(thanks), StringTable::String("str_cashshop_thankyou"));
    EXPECT_EQ(thanks->getMsgBoxType(), DlgCommonMsgBox::kOkOnly);
    // Nothing depends on how the thanks is closed, so the box reports to no one.
    EXPECT_EQ(thanks->getMsgBoxHandler(), nullptr);
    EXPECT_EQ(MyUserInfo::Inst()->getDiamond(), 10) << "the balance is the server's";
    press(thanks, true);
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_TRUE(results.empty()) << "the shop stays open";
}

// Gold shop --------------------------------------------------------------------------------------------

class GoldShop : public CurrencyShopStage {
  protected:
    // The base set-up comes first, because reloading replaces data that it has loaded. The four
    // offers match the shop's four nodes, and their prices give the tests a cheap one (o2, 10
    // jewels) and a dear one (o4, 1,200).
    void SetUp() override {
        CurrencyShopStage::SetUp();
        reloadGameData([](Json::Value& doc) {
            doc["goldshop"] = section({goldOffer("o1", 5, 3000), goldOffer("o2", 10, 6500),
                                       goldOffer("o3", 20, 14000), goldOffer("o4", 1200, 2000000)});
        });
    }
    PopupGoldShop* openShop() {
        return open<PopupGoldShop>(G::file, [this](int result) { results.push_back(result); });
    }
    std::vector<int> results;
};

TEST_F(GoldShop, TheNodesAreFilledOnlyWhenThereIsOneOfferPerNode) {
    struct Case {
        int offers;
        bool filled;
    };
    // Filling is all or nothing: three offers do not fill three nodes, and six do not fill the
    // first four.
    for (const Case& c : {Case{4, true}, Case{3, false}, Case{6, false}, Case{0, false}}) {
        SCOPED_TRACE(std::to_string(c.offers) + " offers");
        reloadGameData([&](Json::Value& doc) {
            std::vector<Json::Value> rows;
            // Offer i costs i * 10 jewels and gives i * 1500 gold, so the fourth node must show
            // "40" and "6,000".
            for (int i = 1; i <= c.offers; ++i)
                rows.push_back(goldOffer("o" + std::to_string(i), i * 10, i * 1500));
            doc["goldshop"] = section(rows);
        });
        PopupGoldShop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        // The shop keeps the full list even when it fills no node, so six offers still give six
        // items.
        EXPECT_EQ(shop->getItems().size(), static_cast<size_t>(c.offers));
        for (int i = 0; i < G::itemCount; ++i) {
            PopupGoldShopItem* node = shop->getItemNode(i);
            ASSERT_NE(node, nullptr);
            // An empty string means that the label exists but was left unfilled. A missing label
            // would read "<no label>" and fail.
            EXPECT_EQ(labelOf(node, G::mLblCnt), c.filled ? Utils::convertToMoney((i + 1) * 1500) : "");
            EXPECT_EQ(labelOf(node, G::mLblNeedDiamond), c.filled ? std::to_string((i + 1) * 10) : "");
            EXPECT_EQ(showsFrame(node->getMemberNode(G::mSprSprite),
                                 "goldshop_gold_" + std::to_string(i + 1) + ".png"),
                      c.filled || i == 0)
                << "the layout's own picture is the first";
        }
        // Takes this case's shop off the screen and steps a frame, so that the next case opens its
        // own shop over the reloaded list.
        shop->getAdapter()->hideDialog();
        stepFrames(1);
    }
}

TEST_F(GoldShop, AMissingSectionLeavesTheButtonsWithoutEffect) {
    // Removes the whole section, which is a different input from the empty list tested above.
    reloadGameData([](Json::Value& doc) { doc.removeMember("goldshop"); });
    PopupGoldShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The buttons are still there without offers, so the tap reaches the shop, which must neither
    // ask anything nor remember an offer.
    tap(shop->getButton("mBtnItem1"));
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_TRUE(shop->getConfirmedItem().id.empty());
}

TEST_F(GoldShop, ExactlyEnoughJewelsBuysTheConfirmedOfferAndTheServerIsThanked) {
    // Exactly the price of o2. A check that demanded more than the price would refuse this
    // purchase.
    MyUserInfo::Inst()->diamond = 10;
    PopupGoldShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(shop->getButton("mBtnItem2"));
    // The offer is stored when the question opens, because the box later returns just its answer
    // and its tag.
    EXPECT_EQ(shop->getConfirmedItem().id, "o2");
    EXPECT_EQ(shop->getItemNode(1)->timelineManager()->getRunningSequenceName(), G::buyTimeline);
    DlgCommonMsgBox* ask = messageBox();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(boxText(ask), shop_texts::formatWithOne(StringTable::String("str_goldshop_buy_msg"), "6,500"));
    // The tag tells the shop which of its questions was answered, since the offer to go to the
    // jewel shop uses the same kind of box.
    EXPECT_EQ(ask->getResultTag(), PopupGoldShop::kConfirmTag);
    EXPECT_EQ(ask->getMsgBoxType(), DlgCommonMsgBox::kOkCancel);

    // Cancel sends nothing and forgets the offer.
    const uint32_t before = requestState();
    press(ask, false);
    EXPECT_EQ(requestState(), before);
    EXPECT_TRUE(shop->getConfirmedItem().id.empty());

    // Cancel has cleared the stored offer, so the purchase has to start again from the button.
    tap(shop->getButton("mBtnItem2"));
    press(messageBox(), true);
    // Counted from before the cancelled attempt, so the single request covers both rounds.
    EXPECT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateGoldByShop");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["diamond"].asInt(), 10);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["gold"].asInt(), 6500);
    EXPECT_TRUE(shop->getConfirmedItem().id.empty());
    EXPECT_EQ(MyUserInfo::Inst()->getDiamond(), 10) << "nothing is taken before the server answers";

    // The answer holds the balances after the exchange: the 10 jewels are spent and the gold
    // stands at 6,500. The client takes both as they come.
    Json::Value exchanged;
    exchanged["diamond"] = 0;
    exchanged["gold"] = 6500;
    answer("updateGoldByShop", true, exchanged);
    DlgCommonMsgBox* thanks = messageBox();
    EXPECT_EQ(boxText(thanks), StringTable::String("str_goldshop_thankyou"));
    EXPECT_EQ(thanks->getMsgBoxType(), DlgCommonMsgBox::kOkOnly);
    EXPECT_EQ(MyUserInfo::Inst()->getGold(), 6500);
    // A completed purchase leaves the shop open, ready for another.
    EXPECT_TRUE(results.empty());
}

TEST_F(GoldShop, OneJewelShortOffersTheJewelShopWhoseOkClosesWithTwo) {
    // One below the 1,200 jewels that o4 costs.
    MyUserInfo::Inst()->diamond = 1199;
    PopupGoldShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const uint32_t before = requestState();
    tap(shop->getButton("mBtnItem4"));
    // The balance is checked after the player confirms, so the question about buying still appears
    // when the jewels are short.
    press(messageBox(), true);
    EXPECT_EQ(requestState(), before) << "caught before any request";
    DlgCommonMsgBox* offer = messageBox();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(boxText(offer), StringTable::String("str_goldshop_nogem"));
    // A different tag from the purchase question, so that OK here leads to the jewel shop and does
    // not buy.
    EXPECT_EQ(offer->getResultTag(), PopupGoldShop::kNoJewelsTag);
    EXPECT_EQ(offer->getMsgBoxType(), DlgCommonMsgBox::kOkCancel);

    press(offer, false);
    EXPECT_TRUE(results.empty()) << "cancel keeps the shop";
    // The shop's adapter still hangs on the screen, so cancelling closed the box alone.
    EXPECT_EQ(shop->getAdapter()->getParent(), screen_);

    tap(shop->getButton("mBtnItem4"));
    // The first press confirms the purchase and the second accepts the jewel shop. messageBox() is
    // called again in between because the second box replaces the first.
    press(messageBox(), true);
    press(messageBox(), true);
    EXPECT_EQ(results, std::vector<int>{PopupGoldShop::kResultJewelShop});
    // Closing with a result must also remove the boxes opened over the shop, or one would stay on
    // the screen without its owner.
    EXPECT_EQ(openAdapters(), 0u) << "the shop and its boxes are gone";
}

// Cookie shop ------------------------------------------------------------------------------------------

class CookieShop : public CurrencyShopStage {
  protected:
    PopupCookieShop* openShop() {
        return open<PopupCookieShop>(C::file, [this](int result) { results.push_back(result); });
    }
    std::vector<int> results;
};

TEST_F(CookieShop, ShowsTheFirstPackAndBuysItWithEnoughGold) {
    // Two packs with different numbers, so that showing or buying the second by mistake would be
    // noticed.
    reloadGameData([](Json::Value& doc) {
        Json::Value first, second;
        first["uid"] = "c1", first["cookie"] = "5", first["gold"] = "2500";
        second["uid"] = "c2", second["cookie"] = "20", second["gold"] = "9000";
        doc["cookieshop"] = section({first, second});
    });
    // Exactly the first pack's price, so an equal balance must be enough.
    MyUserInfo::Inst()->gold = 2500;
    PopupCookieShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(labelOf(shop, C::mLblPrice), "2,500");
    EXPECT_EQ(labelOf(shop, C::mLblTxt), StringTable::String("str_desc_cookies"));

    // Unlike the gold shop, this one sends the purchase at once, without asking first.
    tap(shop->getButton("mBtnBuy"));
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateCookieCnt");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["cookie"].asInt(), 5);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["gold"].asInt(), 2500);
    // The gold is still untouched while the request is out. It changes when the server's answer
    // brings the new balance.
    EXPECT_EQ(MyUserInfo::Inst()->getGold(), 2500);
    Json::Value bought;
    bought["gold"] = 0;
    answer("updateCookieCnt", true, bought);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_cookieshop_thankyou"));
    EXPECT_TRUE(results.empty());
}

TEST_F(CookieShop, TooLittleGoldOffersTheGoldShopWhoseOkClosesWithTwo) {
    MyUserInfo::Inst()->gold = 2499;  // the shipped pack costs 2,500
    PopupCookieShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const uint32_t before = requestState();
    // With 2,499 gold the shop answers the tap with an offer, and the server hears nothing of it.
    tap(shop->getButton("mBtnBuy"));
    EXPECT_EQ(requestState(), before);
    DlgCommonMsgBox* offer = messageBox();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(boxText(offer), StringTable::String("str_cookieshop_nogold"));
    EXPECT_EQ(offer->getResultTag(), PopupCookieShop::kNoGoldTag);
    EXPECT_EQ(offer->getMsgBoxType(), DlgCommonMsgBox::kOkCancel);
    // Cancel keeps the shop open, so the button can be tapped again for the other answer.
    press(offer, false);
    EXPECT_TRUE(results.empty());

    tap(shop->getButton("mBtnBuy"));
    press(messageBox(), true);
    // The cookie shop does not open the gold shop itself. It closes with this result and leaves
    // the next step to whoever opened it.
    EXPECT_EQ(results, std::vector<int>{PopupCookieShop::kResultGoldShop});
    EXPECT_EQ(openAdapters(), 0u);
}

TEST_F(CookieShop, WithoutPacksThePriceStaysUnsetAndTheButtonDoesNothing) {
    reloadGameData([](Json::Value& doc) { doc.removeMember("cookieshop"); });
    PopupCookieShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // An empty text means that the label was found but not filled, since labelOf() gives "<no
    // label>" for a missing one.
    EXPECT_EQ(labelOf(shop, C::mLblPrice), "");
    const uint32_t before = requestState();
    tap(shop->getButton("mBtnBuy"));
    EXPECT_EQ(requestState(), before);
    // Without a pack there is no price to fall short of, so not even the offer of the gold shop
    // may appear.
    EXPECT_EQ(messageBox(), nullptr);
}

}  // namespace
}  // namespace lobby_test
