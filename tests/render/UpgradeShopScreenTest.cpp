// The upgrade shop and its popups drawn by the real renderer over a running screen with the shipped game
// data, in English and in Korean: the fruit half at a middle level and at the top level, the character
// cards (owned, active, for sale at either price), the character detail popup, the upgrade result popup
// and the tutorial's pointer. The frames are written beside the test (upgrade_shop_<case>_<lang>.png).
#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/writer.h>

#include <sstream>
#include <string>

#include "Classes/data/LevelTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/PopupCharacterInfo.h"
#include "Classes/lobby/PopupPlantUpgradeInfo.h"
#include "Classes/lobby/PopupUpgradeShop.h"
#include "Classes/lobby/UpgradeShopCharacterItem.h"
#include "engine/scene/Label.h"
#include "tests/render/GameScreenStage.h"

namespace {

namespace L = layout_contract::upgrade_shop;

// Gives "<no label>" when the owner is null, or when the member is missing or not a Label, so a
// comparison with an expected text fails readably instead of crashing. It also keeps an absent
// label apart from an empty one, which the top-level test relies on when it expects "".
std::string labelText(GameObject* owner, const char* member) {
    auto* label = owner ? dynamic_cast<eng::Label*>(owner->getMemberNode(member)) : nullptr;
    return label ? label->getString() : "<no label>";
}

class UpgradeShopScreen : public render_testing::GameScreenStage,
                          public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
        LevelTable::Inst()->loadTable(Singleton<DataManager>::instance()->getLevel());
        useLanguage(language());
        InfoManager::Inst()->buildAllFromGameData();  // the localized catalogue texts
        MyUserInfo* me = MyUserInfo::Inst();
        me->gold = 23450;
        me->diamond = 42;
        me->soul = 310;
        me->gameTutorialStep = 4;  // past the shop's tutorial steps
        me->selectedChar = "char_01";
        me->getCharInfo()["char_01"] = {"char_01"};
        me->getCharInfo()["char_02"] = {"char_02"};
        InfoManager::Inst()->updateCharacterFromServer();
        screen_ = openScreen();
    }
    std::string language() const { return GetParam(); }
    std::string shot(const std::string& what) const {
        return "upgrade_shop_" + what + "_" + language() + ".png";
    }

    template <class T>
    T* open(const char* file) {
        // The cast yields null if the layout file creates another dialog type, so callers assert
        // the result before using it.
        auto* popup = dynamic_cast<T*>(DlgMessageBox::createDialog(screen_, file, false));
        step(20);
        return popup;
    }

    // The parent that open() gives each dialog; null until SetUp() has opened the screen.
    BaseLayer* screen_ = nullptr;
};

TEST_P(UpgradeShopScreen, TheShopShowsTheFruitHalfAndTheCharacterCards) {
    MyUserInfo::Inst()->fruitLevel = 7;
    auto* shop = open<PopupUpgradeShop>(L::file);
    ASSERT_NE(shop, nullptr);
    // The level is padded to two digits, so 7 reads "07".
    EXPECT_EQ(labelText(shop, L::mLabelPlantsCnt), "07 / 40");
    EXPECT_EQ(labelText(shop, L::mLblTitle), StringTable::String("str_upgradeshop_title"));
    EXPECT_FALSE(shop->getMemberNode(L::mUpgradeMaxSprite)->isVisible());
    ASSERT_NE(shop->getCard(0), nullptr);
    EXPECT_TRUE(renderer_.saveScreenshot(shot("fruit_7")));
}

TEST_P(UpgradeShopScreen, AtTheTopLevelTheShopShowsTheMaxMark) {
    MyUserInfo::Inst()->fruitLevel = 40;
    MyUserInfo::Inst()->selectedChar = "char_02";
    // SetUp() already ran this for char_01, so it is repeated to carry the new selection over.
    InfoManager::Inst()->updateCharacterFromServer();
    auto* shop = open<PopupUpgradeShop>(L::file);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->getMemberNode(L::mUpgradeMaxSprite)->isVisible());
    // Level 40 is the top, so there is no further damage to announce and the label stays empty.
    EXPECT_EQ(labelText(shop, L::mLabelUpgradeDamage), "");
    EXPECT_TRUE(renderer_.saveScreenshot(shot("fruit_max")));
}

TEST_P(UpgradeShopScreen, WithTwoCharactersTheListStillShowsFourCards) {
    Json::Value doc;
    std::istringstream in(shippedGameData());
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, &errors)) << errors;
    doc["char"]["order"] = Json::Value(Json::arrayValue);
    doc["char"]["order"].append("char_01");
    doc["char"]["order"].append("char_04");
    loadGameData(Json::writeString(Json::StreamWriterBuilder(), doc));
    useLanguage(language());
    MyUserInfo::Inst()->getCharInfo().erase("char_02");  // owned characters are all in the catalogue
    InfoManager::Inst()->buildAllFromGameData();
    MyUserInfo::Inst()->fruitLevel = 12;
    auto* shop = open<PopupUpgradeShop>(L::file);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCellCount(), 4);
    ASSERT_NE(shop->getCard(2), nullptr);
    EXPECT_TRUE(shop->getCard(2)->getMemberNode(L::mEmptyMark)->isVisible());
    EXPECT_FALSE(shop->getCard(1)->getMemberNode(L::mEmptyMark)->isVisible());
    EXPECT_TRUE(renderer_.saveScreenshot(shot("two_characters")));
}

TEST_P(UpgradeShopScreen, TheFruitTextExplainsTheWeapon) {
    auto* shop = open<PopupUpgradeShop>(L::file);
    ASSERT_NE(shop, nullptr);
    // The handler is called directly with no sender, so the test needs no touch position.
    shop->onBtnPlantsDesc(nullptr);
    step(20);
    EXPECT_TRUE(renderer_.saveScreenshot(shot("fruit_text")));
}

TEST_P(UpgradeShopScreen, TheDetailPopupShowsACharacterForSale) {
    // open() passes only a layout file, so the character is chosen through the DataManager
    // beforehand.
    Singleton<DataManager>::instance()->setCharacterInfoId("char_03");
    auto* info = open<PopupCharacterInfo>(L::infoFile);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->getMemberNode(L::mProductCharacterNode)->isVisible());
    EXPECT_TRUE(renderer_.saveScreenshot(shot("character_info")));
}

TEST_P(UpgradeShopScreen, TheDetailPopupShowsACharacterAtItsChallengePrice) {
    MyUserInfo::Inst()->fruitLevel = 20;  // char_03's goal is fruit level 15
    Singleton<DataManager>::instance()->setCharacterInfoId("char_03");
    auto* info = open<PopupCharacterInfo>(L::infoFile);
    ASSERT_NE(info, nullptr);
    // Level 20 is past the goal of 15, so the buy button's node is expected to show.
    EXPECT_TRUE(info->getMemberNode(L::mBuyBtnNode)->isVisible());
    EXPECT_TRUE(renderer_.saveScreenshot(shot("character_info_met")));
}

TEST_P(UpgradeShopScreen, TheResultPopupShowsTheNewFruitAndTheDamageGain) {
    MyUserInfo::Inst()->fruitLevel = 8;
    auto* result = open<PopupPlantUpgradeInfo>(L::upgradeResultFile);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(labelText(result, L::mDescLabel), "");
    EXPECT_TRUE(renderer_.saveScreenshot(shot("result")));
}

TEST_P(UpgradeShopScreen, TheTutorialPointsAtTheUpgradeButton) {
    // Replaces the step 4 from SetUp(), which lies past the shop's tutorial.
    MyUserInfo::Inst()->gameTutorialStep = PopupUpgradeShop::kTutorialUpgradeStep;
    MyUserInfo::Inst()->fruitLevel = 1;
    ASSERT_NE(open<PopupUpgradeShop>(L::file), nullptr);
    EXPECT_TRUE(renderer_.saveScreenshot(shot("tutorial")));
}

TEST_P(UpgradeShopScreen, TheSecondTutorialStepPointsAtTheCreatureShop) {
    MyUserInfo::Inst()->gameTutorialStep = PopupUpgradeShop::kTutorialCreatureShopStep;
    MyUserInfo::Inst()->fruitLevel = 2;
    ASSERT_NE(open<PopupUpgradeShop>(L::file), nullptr);
    EXPECT_TRUE(renderer_.saveScreenshot(shot("tutorial2")));
}

INSTANTIATE_TEST_SUITE_P(Languages, UpgradeShopScreen, ::testing::Values("en", "ko"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest appends this to the test name, so each value must be
                             // unique and hold only letters, digits or underscores; a code such as
                             // "pt-br" would need converting.
                             return std::string(info.param);
                         });

}  // namespace
