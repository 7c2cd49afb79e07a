// The event popup read from its three shipped layouts and filled from the shipped events: what each mode
// shows, a store purchase recorded only for the offer's own product, and the reward button that a failed
// event request disarms.
#include <gtest/gtest.h>

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/PopupInGameEvent.h"
#include "bridge/KwGameIAP.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "tests/lobby/LobbyPopupStage.h"

namespace lobby_test {
namespace {

namespace E = layout_contract::in_game_event;

class EventPopup : public LobbyPopupStage {
  protected:
    PopupInGameEvent* openEvent(const char* file, const std::string& uid, bool rewardMode) {
        auto* popup = open<PopupInGameEvent>(file, [this](int code) { results_.push_back(code); });
        if (popup) popup->setInGameEventInfo(uid, rewardMode);
        return popup;
    }
    std::string text(PopupInGameEvent* popup, const char* member) {
        return labelTextOf(popup->getMemberNode(member));
    }
    std::vector<int> results_;
};

TEST_F(EventPopup, TheEventWindowReadsAsTwoDatesWithTimes) {
    EXPECT_EQ(PopupInGameEvent::windowText("201405011200", "201405072359"),
              "2014.05.01 12:00 ~ 2014.05.07 23:59");
    EXPECT_EQ(PopupInGameEvent::windowText("20140501120", "201405072359"), "")
        << "a time of 11 digits shows nothing";
}

TEST_F(EventPopup, EachModeFillsItsNodes) {
    PopupInGameEvent* sale = openEvent(E::discountFile, "event_sale_01", false);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(text(sale, E::mSaleRatioBMFont), "50");
    EXPECT_EQ(text(sale, E::mGoodsCountBMFont), "120") << "a discount's count has no plus sign";
    EXPECT_EQ(text(sale, E::mOriginalPriceLabel), "$9.99");
    EXPECT_EQ(text(sale, E::mDiscountPriceLabel), "$4.99");
    EXPECT_EQ(text(sale, E::mGoodsLabel), StringTable::String("str_gem"));
    EXPECT_EQ(text(sale, E::mBlockMessageLabel),
              formatWithInt(StringTable::String("str_desc_nday_notshow"), 3));
    sale->sendMessageToHandler(DlgMessageBox::kResultClose);

    PopupInGameEvent* play = openEvent(E::freeFile, "event_play_01", false);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(text(play, E::mGoodsCountBMFont), "+1,000");
    EXPECT_EQ(text(play, E::mDescLabel),
              formatWithInt(StringTable::String("str_ingameevent_desc_daily_play_game"), 5));
    EXPECT_EQ(text(play, E::mDayLabel), "2024.01.01 00:00 ~ 2099.12.31 23:59");
    play->sendMessageToHandler(DlgMessageBox::kResultClose);

    PopupInGameEvent* daily = openEvent(E::freeFile, "event_daily_01", false);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(text(daily, E::mDescLabel), StringTable::String("str_ingameevent_desc_daily_connection"))
        << "the connection text takes no count";
    daily->sendMessageToHandler(DlgMessageBox::kResultClose);

    PopupInGameEvent* reward = openEvent(E::rewardFile, "event_daily_01", true);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(text(reward, E::mGoodsCountBMFont), "+2");
}

TEST_F(EventPopup, AnOffersPricesFollowTheCurrencyTheStoreReportsForItsProduct) {
    PopupInGameEvent* sale = openEvent(E::discountFile, "event_sale_01", false);
    ASSERT_NE(sale, nullptr);
    const std::string product = sale->getSaleTable().at("gem_03").storeId;
    struct Case {
        const char* reported;
        const char* original;
        const char* sell;
    };
    const Case cases[] = {
        {"6500 KRW",
         "\u20A9"
         "13,000",
         "\u20A9"
         "6,500"},  // half price: the former price is twice the store's
        {"4.99 USD", "$9.98", "$4.99"},
        {"", "$9.99", "$4.99"},  // nothing the popup can read: the event's own texts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        KwGameIAP::sharedInstance()->onProductInfoResult(product.c_str(), c.reported, "");
        EXPECT_EQ(text(sale, E::mOriginalPriceLabel), c.original);
        EXPECT_EQ(text(sale, E::mDiscountPriceLabel), c.sell);
    }
}

TEST_F(EventPopup, AnUnknownEventLeavesTheLayoutAsItIs) {
    PopupInGameEvent* popup = openEvent(E::discountFile, "no_such_event", false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getEvent().uid, "");
    EXPECT_EQ(text(popup, E::mGoodsCountBMFont), "0");
    popup->onBtnBuy(nullptr);
    popup->onKwGameIAP_PurchaseProductResult(nullptr, 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "") << "nothing to buy, nothing recorded";
}

TEST_F(EventPopup, OnlyAPurchaseOfTheOffersOwnProductIsCreditedAndRecorded) {
    PopupInGameEvent* sale = openEvent(E::discountFile, "event_sale_01", false);
    ASSERT_NE(sale, nullptr);
    const std::string product = sale->getSaleTable().at("gem_03").storeId;
    KwGameIAPItem other;
    other.productId = "com.bubbleclimb.gem01";
    sale->onKwGameIAP_PurchaseProductResult(&other, 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "") << "another product's late delivery";
    KwGameIAPItem bought;
    bought.productId = product;
    for (int result : {0, 3, 4}) sale->onKwGameIAP_PurchaseProductResult(&bought, result);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "") << "cancelled or failed: nothing";

    sale->onKwGameIAP_PurchaseProductResult(&bought, 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateInGameEvent");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["uid"].asString(), "event_sale_01");
    answer("updateDiamondByShop", true);
    stepFrames(1);
    EXPECT_NE(findFirst<DlgCommonMsgBox>(), nullptr) << "the jewels are thanked for";
    answer("updateInGameEvent", true);
    EXPECT_EQ(results_, std::vector<int>{DlgMessageBox::kResultClose});
}

TEST_F(EventPopup, AFailedEventRequestDisarmsTheRewardButtonWhoseNextPressCloses) {
    PopupInGameEvent* reward = openEvent(E::rewardFile, "event_daily_01", true);
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->isRewardArmed());
    reward->onBtnGetReward(nullptr);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateInGameEvent");
    answer("updateInGameEvent", false);
    EXPECT_FALSE(reward->isRewardArmed());
    EXPECT_TRUE(results_.empty()) << "still open after the failure";
    reward->onBtnGetReward(nullptr);
    EXPECT_EQ(results_, std::vector<int>{DlgMessageBox::kResultClose});
}

}  // namespace
}  // namespace lobby_test
