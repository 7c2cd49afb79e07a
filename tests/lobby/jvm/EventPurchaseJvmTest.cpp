// The jewel sale of the event popup over the real desktop store: the purchase becomes a jewel credit and
// the event's record, and the store's order is closed once the server has credited the jewels.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Classes/lobby/PopupInGameEvent.h"
#include "bridge/KwGameIAP.h"
#include "engine/base/Json.h"
#include "tests/bridge/BridgeTestVm.h"
#include "tests/lobby/CurrencyShopStage.h"
#include "tests/server/ServerTestVm.h"

namespace lobby_test {
namespace {

class EventPurchase : public CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        ASSERT_TRUE(server_test::vmRunning());
        // The store sells the sale's product (the shipped sale is the third jewel package).
        Json::Value product;
        product["id"] = "com.bubbleclimb.gem03";
        product["title"] = "60 jewels";
        product["price"] = "4.99";
        product["currencyCode"] = "USD";
        product["countryCode"] = "US";
        product["answer"] = "success";
        Json::Value root;
        root["products"].append(product);
        std::ofstream(peers_.path() + "/store_products.json") << eng::writeJson(root);
    }
    Json::Value purchases() const {
        std::ifstream in(peers_.path() + "/store/purchases.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value v;
        eng::parseJson(text, v);
        return v["purchases"];
    }
    server_test::FreshPeerData peers_;
};

TEST_F(EventPurchase, TheSaleIsCreditedRecordedAndItsOrderClosedOnceCredited) {
    std::vector<int> results;
    auto* sale = open<PopupInGameEvent>(layout_contract::in_game_event::discountFile,
                                        [&results](int code) { results.push_back(code); });
    ASSERT_NE(sale, nullptr);
    sale->setInGameEventInfo("event_sale_01", false);
    const uint32_t before = requestState();
    sale->onBtnBuy(nullptr);
    ASSERT_TRUE(bridge_test::drainUntil([&] { return requestsSince(before) == 2; }, 3000))
        << "the jewels' credit and the event's record";
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateInGameEvent");
    ASSERT_EQ(purchases().size(), 1u);
    EXPECT_EQ(purchases()[0]["state"].asString(), "paid");

    Json::Value credited;
    credited["diamond"] = 60;
    answer("updateDiamondByShop", true, credited);
    EXPECT_EQ(purchases()[0]["state"].asString(), "consumed");
    answer("updateInGameEvent", true);
    EXPECT_EQ(results, std::vector<int>{DlgMessageBox::kResultClose});
}

}  // namespace
}  // namespace lobby_test
