// The jewel and gold shops drawn by the real renderer over a running screen with their price lists
// filled in: each product's picture, count and price sit in its cell, the price on its button. The frames
// are written beside the test (jewel_shop_screen.png, gold_shop_screen.png, cookie_shop_screen.png) for a
// look.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/lobby/PopupCookieShop.h"
#include "Classes/lobby/PopupGoldShop.h"
#include "Classes/lobby/PopupGoldShopItem.h"
#include "Classes/lobby/PopupJewelShop.h"
#include "Classes/lobby/PopupJewelShopItem.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "tests/render/GameScreenStage.h"
#include "tests/support/TestSupport.h"

namespace {

std::string labelText(eng::Node* node, const char* member) {
    auto* owner = dynamic_cast<GameObject*>(node);
    auto* label = owner ? dynamic_cast<eng::Label*>(owner->getMemberNode(member)) : nullptr;
    return label ? label->getString() : "<no label>";
}

class CurrencyShopScreen : public render_testing::GameScreenStage {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
        screen_ = openScreen();
    }
    /// The pixel at the centre of `node` on screen (top-left origin).
    eng::Color4B pixelAt(eng::Node* node) {
        const eng::Size s = node->getContentSize();
        const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        return renderer_.readPixel(static_cast<int>(at.x), 960 - static_cast<int>(at.y));
    }

    BaseLayer* screen_ = nullptr;
};

TEST_F(CurrencyShopScreen, TheJewelShopShowsSixProductsWithTheirPrices) {
    auto* shop = dynamic_cast<PopupJewelShop*>(
        DlgMessageBox::createDialog(screen_, layout_contract::jewel_shop::file, false));
    ASSERT_NE(shop, nullptr);
    step(20);
    EXPECT_EQ(labelText(shop->getItemNode(0), layout_contract::jewel_shop::mLblNeedCash), "$0.99");
    EXPECT_EQ(labelText(shop->getItemNode(5), layout_contract::jewel_shop::mLblCnt), "750");
    // The price buttons are drawn green under their price text, the picture over the cream cell.
    const eng::Color4B button = pixelAt(shop->getButton("mBtnItem1"));
    EXPECT_GT(button.g, button.r);
    EXPECT_GT(button.g, button.b);
    EXPECT_TRUE(renderer_.saveScreenshot("jewel_shop_screen.png"));
}

TEST_F(CurrencyShopScreen, AJewelShopWithFewerProductsLeavesItsEmptyPlacesBlank) {
    // Four products: the last two places keep their cells but show no product and no price button.
    Json::Value document;
    ASSERT_TRUE(Json::Reader().parse(shippedGameData(), document));
    document["gemshop"]["order"].resize(4);
    loadGameData(Json::FastWriter().write(document));
    auto* shop = dynamic_cast<PopupJewelShop*>(
        DlgMessageBox::createDialog(screen_, layout_contract::jewel_shop::file, false));
    ASSERT_NE(shop, nullptr);
    step(20);
    EXPECT_TRUE(shop->getButton("mBtnItem4")->isVisible());
    EXPECT_FALSE(shop->getButton("mBtnItem5")->isVisible());
    // Where the fifth price button stood, the cell shows through: no green.
    const eng::Color4B empty = pixelAt(shop->getButton("mBtnItem5"));
    EXPECT_FALSE(empty.g > empty.r && empty.g > empty.b);
    EXPECT_TRUE(renderer_.saveScreenshot("jewel_shop_short_list.png"));
}

TEST_F(CurrencyShopScreen, TheGoldShopShowsFourOffersWithTheirJewelCosts) {
    auto* shop = dynamic_cast<PopupGoldShop*>(
        DlgMessageBox::createDialog(screen_, layout_contract::gold_shop::file, false));
    ASSERT_NE(shop, nullptr);
    step(20);
    EXPECT_EQ(labelText(shop->getItemNode(0), layout_contract::gold_shop::mLblCnt), "3,000");
    EXPECT_EQ(labelText(shop->getItemNode(3), layout_contract::gold_shop::mLblNeedDiamond), "50");
    const eng::Color4B button = pixelAt(shop->getButton("mBtnItem4"));
    EXPECT_GT(button.b, button.r) << "blue";
    EXPECT_TRUE(renderer_.saveScreenshot("gold_shop_screen.png"));
}

TEST_F(CurrencyShopScreen, TheCookieShopShowsItsPackAndPriceOnTheBuyButton) {
    auto* shop = dynamic_cast<PopupCookieShop*>(
        DlgMessageBox::createDialog(screen_, layout_contract::cookie_shop::file, false));
    ASSERT_NE(shop, nullptr);
    step(20);
    EXPECT_EQ(labelText(shop, layout_contract::cookie_shop::mLblPrice), "2,500");
    EXPECT_EQ(labelText(shop, layout_contract::cookie_shop::mLblCnt), "x5");
    EXPECT_EQ(labelText(shop, layout_contract::cookie_shop::mLblTxt),
              StringTable::String("str_desc_cookies"));
    EXPECT_TRUE(renderer_.saveScreenshot("cookie_shop_screen.png"));
}

}  // namespace
