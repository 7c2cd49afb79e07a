// The jewel sale of the event popup over the real desktop store: the purchase becomes a jewel credit and
// the event's record, and the store's order is closed once the server has credited the jewels.
#include <gtest/gtest.h>

#include "Classes/lobby/PopupInGameEvent.h"
#include "bridge/KwGameIAP.h"
#include "tests/bridge/BridgeTestVm.h"
#include "tests/lobby/jvm/StoreSandboxStage.h"

namespace lobby_test {
namespace {

class EventPurchase : public StoreSandboxStage {
  protected:
    // The store sells the sale's product (the shipped sale is the third jewel package).
    void SetUp() override { startSelling("com.bubbleclimb.gem03", "60 jewels", "4.99"); }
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
