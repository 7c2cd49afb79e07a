// The jewel shop over the real desktop store: a press runs the store's purchase flow, its report becomes
// one crediting request, and the store's order is closed only once the server has credited it, so an
// order the server failed to credit is delivered again and a credited one never is.
#include <gtest/gtest.h>

#include "Classes/lobby/PopupJewelShop.h"
#include "bridge/KwGameIAP.h"
#include "tests/bridge/BridgeTestVm.h"
#include "tests/lobby/jvm/StoreSandboxStage.h"

namespace lobby_test {
namespace {

class JewelShopStore : public StoreSandboxStage {
  protected:
    // The store sells the first shipped product and pays every purchase of it.
    void SetUp() override { startSelling("com.bubbleclimb.gem01", "10 jewels", "0.99"); }
    /// Presses the product button and lets the store's report arrive; answers whether it was credited.
    bool pressAndCredit(PopupJewelShop* shop, const char* button) {
        const uint32_t before = requestState();
        tap(shop->getButton(button));
        return bridge_test::drainUntil([&] { return requestsSince(before) != 0; }, 3000) &&
               requestsSince(before) == 1;
    }
};

TEST_F(JewelShopStore, AnOrderIsClosedOnlyAfterTheServerCreditedIt) {
    auto* shop = open<PopupJewelShop>(layout_contract::jewel_shop::file);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(pressAndCredit(shop, "mBtnItem1"));
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateDiamondByShop");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["uid"].asString(), "com.bubbleclimb.gem01");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["diamond"].asInt(), 10);
    ASSERT_EQ(purchases().size(), 1u);
    // The store's signed receipt of the order travels with the credit, for the server to check.
    const Json::Value& receipt = ServerRequest::Inst()->getLastRequestData()["receipt"];
    EXPECT_EQ(receipt["receipt"].asString(), purchases()[0]["receipt"].asString());
    EXPECT_EQ(receipt["signature"].asString(), purchases()[0]["signature"].asString());
    EXPECT_FALSE(receipt["signature"].asString().empty());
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
