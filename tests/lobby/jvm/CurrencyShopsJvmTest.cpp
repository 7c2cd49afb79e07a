// The jewel shop over the real desktop store: a press runs the store's purchase flow, its report becomes
// one crediting request, and the store's order is closed only once the server has credited it, so an
// order the server failed to credit is delivered again and a credited one never is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Classes/lobby/PopupJewelShop.h"
#include "bridge/KwGameIAP.h"
#include "engine/base/Json.h"
#include "tests/bridge/BridgeTestVm.h"
#include "tests/lobby/CurrencyShopStage.h"
#include "tests/server/ServerTestVm.h"

namespace lobby_test {
namespace {

class JewelShopStore : public CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        ASSERT_TRUE(server_test::vmRunning());
        // The store sells the first shipped product and pays every purchase of it.
        Json::Value product;
        product["id"] = "com.bubbleclimb.gem01";
        product["title"] = "10 jewels";
        product["price"] = "0.99";
        product["currencyCode"] = "USD";
        product["countryCode"] = "US";
        product["answer"] = "success";
        Json::Value root;
        root["products"].append(product);
        std::ofstream(peers_.path() + "/store_products.json") << eng::writeJson(root);
    }
    /// The store's purchases, oldest first.
    Json::Value purchases() const {
        std::ifstream in(peers_.path() + "/store/purchases.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value v;
        eng::parseJson(text, v);
        return v["purchases"];
    }
    /// Presses the product button and lets the store's report arrive; answers whether it was credited.
    bool pressAndCredit(PopupJewelShop* shop, const char* button) {
        const uint32_t before = requestState();
        tap(shop->getButton(button));
        return bridge_test::drainUntil([&] { return requestsSince(before) != 0; }, 3000) &&
               requestsSince(before) == 1;
    }

    server_test::FreshPeerData peers_;
};

TEST_F(JewelShopStore, AnOrderIsClosedOnlyAfterTheServerCreditedIt) {
    auto* shop = open<PopupJewelShop>(layout_contract::jewel_shop::file);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(pressAndCredit(shop, "mBtnItem1"));
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateDiamondByShop");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["uid"].asString(), "com.bubbleclimb.gem01");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["diamond"].asInt(), 10);
    ASSERT_EQ(purchases().size(), 1u);
    const std::string firstOrder = purchases()[0]["orderId"].asString();
    EXPECT_EQ(purchases()[0]["state"].asString(), "paid");

    // Not credited: the order stays open and the next press delivers the same order again.
    answer("updateDiamondByShop", false);
    pressBack();  // the request layer's error box
    EXPECT_EQ(purchases()[0]["state"].asString(), "paid");
    ASSERT_TRUE(pressAndCredit(shop, "mBtnItem1"));
    ASSERT_EQ(purchases().size(), 1u) << "not charged twice";

    Json::Value credited;
    credited["diamond"] = 10;
    answer("updateDiamondByShop", true, credited);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_cashshop_thankyou"));
    EXPECT_EQ(purchases()[0]["state"].asString(), "consumed");
    press(messageBox(), true);

    // A credited order is never delivered again: the next press is a new purchase.
    ASSERT_TRUE(pressAndCredit(shop, "mBtnItem1"));
    ASSERT_EQ(purchases().size(), 2u);
    EXPECT_NE(purchases()[1]["orderId"].asString(), firstOrder);
}

TEST_F(JewelShopStore, PressingAnEmptyPlaceBuysNothing) {
    reloadGameData([](Json::Value& doc) {
        Json::Value& order = doc["gemshop"]["order"];
        order.resize(4);
    });
    auto* shop = open<PopupJewelShop>(layout_contract::jewel_shop::file);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->getItems().size(), 4u);
    const uint32_t before = requestState();
    tap(shop->getButton("mBtnItem5"));
    EXPECT_FALSE(bridge_test::drainUntil([&] { return requestsSince(before) != 0; }, 300));
    EXPECT_TRUE(purchases().empty());
}

}  // namespace
}  // namespace lobby_test
