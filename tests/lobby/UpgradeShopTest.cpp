// The upgrade shop over a running screen with the shipped layouts, game data and texts, and a server that
// takes requests and never answers (each test answers them itself): the challenge rule per goal type,
// the fruit half's figures across the level table, what each press sends (once, however often it is
// tapped), the tutorial steps, and the faults that leave the shop usable with a message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/data/LevelTable.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/lobby/CharacterChallenge.h"
#include "Classes/lobby/FruitUpgradeFigures.h"
#include "Classes/lobby/PopupCharacterInfo.h"
#include "Classes/lobby/PopupGameReady.h"
#include "Classes/lobby/PopupGoldShop.h"
#include "Classes/lobby/PopupJewelShop.h"
#include "Classes/lobby/PopupPlantUpgradeInfo.h"
#include "Classes/lobby/PopupUpgradeShop.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/lobby/UpgradeShopCharacterItem.h"
#include "protocol/GF.h"
#include "tests/lobby/CurrencyShopStage.h"

namespace lobby_test {
namespace {

namespace L = layout_contract::upgrade_shop;
namespace cc = character_challenge;

class UpgradeShop : public CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        LevelTable::Inst()->loadTable(data()->getLevel());
        MyUserInfo* me = MyUserInfo::Inst();
        me->userId = "me";
        me->gold = 5000;
        me->diamond = 40;
        me->soul = 100;
        me->fruitLevel = 3;
        me->gameTutorialStep = 4;  // past the shop's tutorial steps
        own({"char_01"}, "char_01");
    }

    static void own(const std::vector<std::string>& characters, const std::string& active) {
        MyUserInfo* me = MyUserInfo::Inst();
        me->getCharInfo().clear();
        for (const std::string& uid : characters) me->getCharInfo()[uid] = {uid};
        me->selectedChar = active;
        InfoManager::Inst()->updateCharacterFromServer();
    }
    PopupUpgradeShop* openShop() {
        return open<PopupUpgradeShop>(L::file, [this](int result) { results.push_back(result); });
    }
    /// The open popup of the plain popup class (the tutorial layers and the fruit text).
    DlgMessageBox* plainPopup() const {
        auto all = findAll([](eng::Node* n) {
            auto* box = dynamic_cast<DlgMessageBox*>(n);
            return box && std::string(box->className()) == "DlgMessageBox";
        });
        return all.empty() ? nullptr : dynamic_cast<DlgMessageBox*>(all.back());
    }
    static std::string tagText(eng::Node* parent, int tag) {
        auto* label = parent ? dynamic_cast<eng::Label*>(parent->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<no label>";
    }
    /// Answers the upgrade as the server would: one level up for its price.
    void answerUpgrade(bool succ) {
        Json::Value data;
        if (succ) {
            data["fruitLevel"] = MyUserInfo::Inst()->getFruitLevel() + 1;
            data["gold"] =
                MyUserInfo::Inst()->getGold() - ServerRequest::Inst()->getLastRequestData()["gold"].asInt();
        }
        answer(GF::PT::upgradeFruit, succ, data);
    }
    void answerBuy(const std::vector<std::string>& owned) {
        Json::Value data;
        for (const std::string& uid : owned) data["charList"][uid] = 1;
        answer(GF::PT::buyChar, true, data);
    }
    std::vector<int> results;
};

// Rules ----------------------------------------------------------------------------------------------------

TEST_F(UpgradeShop, EachChallengeGoalIsMetFromItsAmountOn) {
    struct Case {
        const char* what;
        int task;
        const char* cost;
        std::function<void(MyUserInfo*)> reach;  // brings the player exactly to the goal
        std::function<void(MyUserInfo*)> fallShort;
    };
    auto creatures = [](std::vector<std::string> ids) {
        return [ids](MyUserInfo* me) {
            me->creatures.clear();
            for (const std::string& id : ids) me->creatures[id] = CreatureInfo{id, 1, 10};
        };
    };
    const Case cases[] = {
        {"player level", cc::kPlayerLevel, "3",
         [](MyUserInfo* me) { me->exp = LevelTable::Inst()->getExp(3); },
         [](MyUserInfo* me) { me->exp = LevelTable::Inst()->getExp(3) - 1; }},
        {"invited friends", cc::kInvitedFriends, "2",
         [](MyUserInfo* me) {
             me->getInviteFriend() = {{"a", {"a", 1}}, {"b", {"b", 1}}};
         },
         [](MyUserInfo* me) {
             me->getInviteFriend() = {{"a", {"a", 1}}};
         }},
        {"fruit level", cc::kFruitLevel, "15", [](MyUserInfo* me) { me->fruitLevel = 15; },
         [](MyUserInfo* me) { me->fruitLevel = 14; }},
        {"grade A creatures", cc::kGradeACreatures, "2", creatures({"creature_09", "creature_10"}),
         creatures({"creature_09", "creature_05", "creature_13"})},  // one A, one B, one S
        {"grade B creatures", cc::kGradeBCreatures, "1", creatures({"creature_05"}),
         creatures({"creature_09", "creature_01"})},
        {"a cost that is no number", cc::kFruitLevel, "x5", [](MyUserInfo* me) { me->fruitLevel = 1; },
         nullptr},
        {"a cost past 32 bits", cc::kFruitLevel, "99999999999", nullptr,
         [](MyUserInfo* me) { me->fruitLevel = 40; }},
        {"an application the catalogue lacks", cc::kOtherAppInstalled, "9999", nullptr, [](MyUserInfo*) {}},
        {"no goal", 0, "0", nullptr, [](MyUserInfo*) {}},
        {"an unknown goal", 7, "0", nullptr, [](MyUserInfo*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopCharacterItem character;
        character.challengetask = c.task;
        character.challengetaskcost = c.cost;
        if (c.reach) {
            c.reach(MyUserInfo::Inst());
            EXPECT_TRUE(cc::isMet(character));
        }
        if (c.fallShort) {
            c.fallShort(MyUserInfo::Inst());
            EXPECT_FALSE(cc::isMet(character));
        }
    }
}

TEST_F(UpgradeShop, ThePriceIsTheChallengePriceOnceMetAndTheDirectPriceBefore) {
    const ShopCharacterItem& tank = InfoManager::Inst()->getCharacterItemById("char_03");  // fruit level 15
    const cc::Price direct = cc::priceOf(tank, false);
    EXPECT_EQ(direct.type, "gem");
    EXPECT_EQ(direct.jewel, 50);
    EXPECT_EQ(direct.gold + direct.soul, 0);
    const cc::Price challenge = cc::priceOf(tank, true);
    EXPECT_EQ(challenge.gold, 30000);
    EXPECT_EQ(challenge.jewel + challenge.soul, 0);
    ShopCharacterItem odd = tank;
    odd.directpricetype = "diamond";  // not a currency of the catalogue
    EXPECT_FALSE(cc::priceOf(odd, false).known);
    EXPECT_EQ(cc::challengeText(tank), "Upgrade the fruit to level 15");
}

TEST(ShopTextsWithNumbers, EachIntegerPlaceholderTakesTheNextNumberAndNothingElseIsRead) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"Damage %d -> %d (+%d)", "Damage 10 -> 14 (+4)"},
        {"%d and %d and %d and %d", "10 and 14 and 4 and %d"},  // no fourth number
        {"%s %n %x %d", "%s %n %x 10"},
        {"30%% less, %d", "30% less, 10"},
        {"trailing %", "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shop_texts::formatWithInts(c.format, {10, 14, 4}), c.expected) << c.format;
}

TEST(FruitUpgradeFiguresTable, FollowTheLevelTableUpToTheTop) {
    LevelTable table;
    eng::Value rows = eng::Value::makeArray();
    for (int lev = 1; lev <= 12; ++lev) {
        eng::Value row = eng::Value::makeDictionary();
        row.set("lev", lev);
        row.set("exp", lev * 100);
        row.set("pay", lev * 1000);
        row.set("damage", lev * 3);
        rows.push(row);
    }
    table.loadTable(rows);
    struct Case {
        int fruitLevel;
        int shownLevel;
        bool atMax, outside;
        int price, nextDamage, nowDamage, columns;
    };
    const Case cases[] = {
        {1, 1, false, false, 2000, 6, 3, 5},    {7, 7, false, false, 8000, 24, 21, 5},
        {9, 9, false, false, 10000, 30, 27, 5}, {11, 11, false, false, 12000, 36, 33, 6},
        {12, 12, true, false, 0, 0, 36, 6},     {13, 12, true, true, 0, 0, 36, 6},
        {0, 1, false, true, 2000, 6, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fruitLevel);
        const FruitUpgradeFigures f = FruitUpgradeFigures::of(c.fruitLevel, table);
        EXPECT_EQ(f.level, c.shownLevel);
        EXPECT_EQ(f.maxLevel, 12);
        EXPECT_EQ(f.atMax, c.atMax);
        EXPECT_EQ(f.hasNext, !c.atMax);
        EXPECT_EQ(f.levelOutsideTable, c.outside);
        EXPECT_EQ(f.nextPrice, c.price);
        EXPECT_EQ(f.nextDamage, c.nextDamage);
        EXPECT_EQ(f.nowDamage, c.nowDamage);
        EXPECT_EQ(f.columns, c.columns);
        EXPECT_FLOAT_EQ(f.gridWidth, c.columns * 78.5f);
        EXPECT_FLOAT_EQ(f.progressWidth, c.shownLevel * 396.0f / 12);
        EXPECT_FLOAT_EQ(f.newestOffset().x, 392.5f - c.columns * 78.5f);
    }
    EXPECT_EQ(FruitUpgradeFigures::fruitPosition(0), eng::Vec2(39.25f, 177.75f));
    EXPECT_EQ(FruitUpgradeFigures::fruitPosition(1), eng::Vec2(39.25f, 99.25f));
    EXPECT_EQ(FruitUpgradeFigures::fruitPosition(6), eng::Vec2(274.75f, 177.75f));
    EXPECT_EQ(FruitUpgradeFigures::of(5, LevelTable()).maxLevel, 0) << "no table, nothing to show";

    // Level 6 missing: from level 5 nothing is offered, and the gap counts as outside the table.
    LevelTable gap;
    eng::Value gapRows = eng::Value::makeArray();
    for (int lev : {1, 2, 3, 4, 5, 7}) {
        eng::Value row = eng::Value::makeDictionary();
        row.set("lev", lev);
        row.set("pay", lev * 1000);
        row.set("damage", lev * 3);
        gapRows.push(row);
    }
    gap.loadTable(gapRows);
    const FruitUpgradeFigures beforeGap = FruitUpgradeFigures::of(5, gap);
    EXPECT_FALSE(beforeGap.atMax);
    EXPECT_FALSE(beforeGap.hasNext);
    EXPECT_TRUE(beforeGap.levelOutsideTable);
    EXPECT_EQ(beforeGap.nextPrice, 0);
    EXPECT_TRUE(FruitUpgradeFigures::of(4, gap).hasNext);
    EXPECT_TRUE(FruitUpgradeFigures::of(6, gap).levelOutsideTable) << "in the gap";
    EXPECT_FALSE(FruitUpgradeFigures::of(4, gap).levelOutsideTable);
}

// Fruit half -----------------------------------------------------------------------------------------------

TEST_F(UpgradeShop, TheFruitHalfShowsTheLevelsDamageAndPrice) {
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(labelOf(shop, L::mLabelPlantsCnt), "03 / 40");
    EXPECT_EQ(labelOf(shop, L::mLabelNowDamage), std::to_string(LevelTable::Inst()->getDamage(3)));
    EXPECT_EQ(labelOf(shop, L::mLabelUpgradeDamage), std::to_string(LevelTable::Inst()->getDamage(4)));
    EXPECT_EQ(labelOf(shop, L::mLabelGold), "5,000");
    auto* grid = dynamic_cast<eng::ScrollView*>(shop->getMemberNode(L::mFruitScrollView));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getContainer()->getChildren().size(), 4u) << "three fruits and the newest one's shine";
    EXPECT_FALSE(shop->getMemberNode(L::mUpgradeMaxSprite)->isVisible());
}

TEST_F(UpgradeShop, AnUpgradeIsSentOnceAndItsAnswerShowsTheResult) {
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const uint32_t before = requestState();
    tap(shop->getButton("mBtnPlantsUpgrade"));
    tap(shop->getButton("mBtnPlantsUpgrade"));  // a double tap
    EXPECT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::upgradeFruit);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["gold"].asInt(), LevelTable::Inst()->getPay(4));
    EXPECT_EQ(MyUserInfo::Inst()->getGold(), 5000) << "nothing spent before the server says so";

    answerUpgrade(true);
    stepFrames(1);
    EXPECT_EQ(labelOf(shop, L::mLabelPlantsCnt), "04 / 40");
    EXPECT_EQ(MyUserInfo::Inst()->getGold(), 5000 - LevelTable::Inst()->getPay(4));
    auto* result = findFirst<PopupPlantUpgradeInfo>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(labelOf(result, L::mDescLabel),
              "Damage " + std::to_string(LevelTable::Inst()->getDamage(3)) + " -> " +
                  std::to_string(LevelTable::Inst()->getDamage(4)) + " (+" +
                  std::to_string(LevelTable::Inst()->getDamage(4) - LevelTable::Inst()->getDamage(3)) + ")");
    const uint32_t closed = requestState();
    tap(result->getButton("mBtnOk"));
    EXPECT_EQ(requestsSince(closed), 0) << "past the tutorial, closing the result sends nothing";
}

TEST_F(UpgradeShop, ARefusedUpgradeChangesNothingAndCanBeTriedAgain) {
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(shop->getButton("mBtnPlantsUpgrade"));
    answerUpgrade(false);
    stepFrames(1);
    EXPECT_EQ(findFirst<PopupPlantUpgradeInfo>(), nullptr);
    EXPECT_EQ(labelOf(shop, L::mLabelPlantsCnt), "03 / 40");
    EXPECT_EQ(MyUserInfo::Inst()->getGold(), 5000);
    EXPECT_NE(messageBox(), nullptr) << "the client's error box says why";
    press(messageBox(), true);
    const uint32_t before = requestState();
    tap(shop->getButton("mBtnPlantsUpgrade"));
    EXPECT_EQ(requestsSince(before), 1);
}

TEST_F(UpgradeShop, WithoutTheGoldTheUpgradeOffersTheGoldShopAndSendsNothing) {
    MyUserInfo::Inst()->gold = LevelTable::Inst()->getPay(4) - 1;
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const uint32_t before = requestState();
    tap(shop->getButton("mBtnPlantsUpgrade"));
    EXPECT_EQ(requestsSince(before), 0);
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_creatureshop_nogold"));
    press(messageBox(), true);
    EXPECT_NE(findFirst<PopupGoldShop>(), nullptr);
}

TEST_F(UpgradeShop, AtTheTopLevelTheUpgradeDoesNothing) {
    MyUserInfo::Inst()->fruitLevel = LevelTable::Inst()->getMaxLevel();
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->getMemberNode(L::mUpgradeMaxSprite)->isVisible());
    EXPECT_EQ(labelOf(shop, L::mLabelUpgradeDamage), "");
    const uint32_t before = requestState();
    shop->onBtnPlantsUpgrade(nullptr);
    EXPECT_EQ(requestsSince(before), 0);
    EXPECT_EQ(messageBox(), nullptr);
}

// Characters -----------------------------------------------------------------------------------------------

TEST_F(UpgradeShop, CardsShowOwnedActiveAndForSaleCharactersAndEmptyOnesUpToFour) {
    reloadGameData([](Json::Value& doc) {
        doc["char"]["order"] = Json::Value(Json::arrayValue);
        doc["char"]["order"].append("char_01");
        doc["char"]["order"].append("char_03");
    });
    InfoManager::Inst()->buildAllFromGameData();
    own({"char_01"}, "char_01");
    MyUserInfo::Inst()->fruitLevel = 15;  // char_03's goal is met
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCellCount(), 4);
    UpgradeShopCharacterItem* active = shop->getCard(0);
    UpgradeShopCharacterItem* forSale = shop->getCard(1);
    UpgradeShopCharacterItem* empty = shop->getCard(2);
    ASSERT_TRUE(active && forSale && empty);
    EXPECT_TRUE(active->getMemberNode(L::mSelectedMarker)->isVisible());
    EXPECT_FALSE(active->getMemberNode(L::mProductCharacterNode)->isVisible());
    EXPECT_EQ(labelOf(forSale, L::mChallengeLabel), StringTable::String("str_char_challenge_complete"));
    EXPECT_EQ(labelOf(forSale, L::mPriceLabel), "30,000");
    EXPECT_FALSE(forSale->getMemberNode(L::mChallengeLockSprite)->isVisible());
    EXPECT_EQ(empty->getCharacterItem(), nullptr);
    EXPECT_FALSE(empty->getMemberNode(L::mDefaultInfoNode)->isVisible());

    // Selecting the active character asks nothing.
    active->onBtnCharacterSelect(nullptr);
    EXPECT_EQ(messageBox(), nullptr);
}

TEST_F(UpgradeShop, ChangingAskedOnceSendsOneRequestAndItsAnswerThanksAndRefreshes) {
    own({"char_01", "char_02"}, "char_01");
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    UpgradeShopCharacterItem* card = shop->getCard(1);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->getCharacterItem()->uid, "char_02");
    tap(card->getMemberNode("mBtnCharacterSelect"));  // through the table
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_use_character"));
    const uint32_t before = requestState();
    card->onKwGameMsgBoxResult(UpgradeShopCharacterItem::kChangeTag, DlgMessageBox::kResultOk);
    card->onKwGameMsgBoxResult(UpgradeShopCharacterItem::kChangeTag, DlgMessageBox::kResultOk);  // twice
    EXPECT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["selectedChar"].asString(), "char_02");
    press(messageBox(), true);

    Json::Value data;
    data["selectedChar"] = "char_02";
    answer(GF::PT::changeChar, true, data);
    stepFrames(1);
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_use_character_thankyou"));
    press(messageBox(), true);
    EXPECT_EQ(shop->getCharacters().front().uid, "char_02") << "the active character leads the list";
    EXPECT_TRUE(shop->getCard(0)->getMemberNode(L::mSelectedMarker)->isVisible());
}

TEST_F(UpgradeShop, BuyingChecksEveryBalanceAndSendsTheCataloguePrice) {
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    UpgradeShopCharacterItem* mira = shop->getCard(1);  // char_02: 30 jewels before her goal
    ASSERT_TRUE(mira && mira->getCharacterItem());
    ASSERT_EQ(mira->getCharacterItem()->uid, "char_02");

    MyUserInfo::Inst()->diamond = 29;
    uint32_t before = requestState();
    mira->onKwGameMsgBoxResult(UpgradeShopCharacterItem::kBuyTag, DlgMessageBox::kResultOk);
    EXPECT_EQ(requestsSince(before), 0);
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_creatureshop_nogem"));
    press(messageBox(), true);
    EXPECT_NE(findFirst<PopupJewelShop>(), nullptr) << "the jewel shop is offered";
    findFirst<PopupJewelShop>()->sendMessageToHandler(0);
    stepFrames(1);

    MyUserInfo::Inst()->diamond = 30;
    before = requestState();
    mira->onKwGameMsgBoxResult(UpgradeShopCharacterItem::kBuyTag, DlgMessageBox::kResultOk);
    mira->onKwGameMsgBoxResult(UpgradeShopCharacterItem::kBuyTag, DlgMessageBox::kResultOk);
    EXPECT_EQ(requestsSince(before), 1);
    const Json::Value& sent = ServerRequest::Inst()->getLastRequestData();
    EXPECT_EQ(sent["uid"].asString(), "char_02");
    EXPECT_EQ(sent["diamond"].asInt(), 30);
    EXPECT_EQ(sent["gold"].asInt() + sent["soul"].asInt(), 0);
    EXPECT_EQ(MyUserInfo::Inst()->getDiamond(), 30) << "nothing spent before the server says so";

    answerBuy({"char_01", "char_02"});
    stepFrames(1);
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_buy_character_thankyou"));
    press(messageBox(), true);
    ASSERT_NE(shop->getCard(1), nullptr);
    EXPECT_TRUE(shop->getCard(1)->getCharacterItem()->owned);
    EXPECT_TRUE(shop->getCard(1)->getMemberNode(L::mMyCharacterNode)->isVisible());
}

TEST_F(UpgradeShop, ARefusedPurchaseOrChangeLeavesTheCardsAsTheyWereAndCanBeTriedAgain) {
    own({"char_01", "char_03"}, "char_01");
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    UpgradeShopCharacterItem* mira = shop->getCard(1);
    UpgradeShopCharacterItem* tank = shop->getCard(2);
    ASSERT_TRUE(tank && mira && mira->getCharacterItem());
    ASSERT_EQ(tank->getCharacterItem()->uid, "char_03");
    struct Case {
        const char* pt;
        UpgradeShopCharacterItem* card;
        int tag;
    };
    const Case cases[] = {{GF::PT::buyChar, mira, UpgradeShopCharacterItem::kBuyTag},
                          {GF::PT::changeChar, tank, UpgradeShopCharacterItem::kChangeTag}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pt);
        c.card->onKwGameMsgBoxResult(c.tag, DlgMessageBox::kResultOk);
        EXPECT_TRUE(c.card->isRequestPending());
        answer(c.pt, false);
        stepFrames(1);
        EXPECT_FALSE(c.card->isRequestPending());
        ASSERT_NE(messageBox(), nullptr) << "the client's error box";
        EXPECT_NE(boxText(messageBox()), StringTable::String("str_buy_character_thankyou"));
        EXPECT_NE(boxText(messageBox()), StringTable::String("str_use_character_thankyou"));
        press(messageBox(), true);
        EXPECT_EQ(messageBox(), nullptr);
        const uint32_t before = requestState();
        c.card->onKwGameMsgBoxResult(c.tag, DlgMessageBox::kResultOk);
        EXPECT_EQ(requestsSince(before), 1);
        dropRequests();
        answer(c.pt, false);
        stepFrames(1);
        press(messageBox(), true);
    }
    EXPECT_EQ(MyUserInfo::Inst()->getDiamond(), 40);
    EXPECT_EQ(MyUserInfo::Inst()->getSelectedChar(), "char_01");
    EXPECT_FALSE(mira->getCharacterItem()->owned);
}

TEST_F(UpgradeShop, TheShortagesAreToldInTheirOrderWithTheMatchingShops) {
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    struct Case {
        int event;
        const char* text;
        std::function<eng::Node*()> shopOpened;  // null: OK only, nothing opens
    };
    const Case cases[] = {
        {UpgradeShopCharacterItemHandler::kNoGold, "str_creatureshop_nogold",
         [this] { return findFirst<PopupGoldShop>(); }},
        {UpgradeShopCharacterItemHandler::kNoSoul, "str_creatureshop_nosoul", nullptr},
        {UpgradeShopCharacterItemHandler::kNoJewel, "str_creatureshop_nogem",
         [this] { return findFirst<PopupJewelShop>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        shop->onCharacterSelect("char_02", c.event);
        DlgCommonMsgBox* box = messageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(boxText(box), StringTable::String(c.text));
        EXPECT_EQ(box->getButton(layout_contract::common_msgbox::mBtnClose)->isVisible(),
                  c.shopOpened != nullptr);
        press(box, true);
        if (c.shopOpened) {
            eng::Node* opened = c.shopOpened();
            ASSERT_NE(opened, nullptr);
            dynamic_cast<DlgMessageBox*>(opened)->sendMessageToHandler(0);
            stepFrames(1);
        }
        EXPECT_EQ(messageBox(), nullptr);
    }
    // A shortage counts gold first, then souls, then jewels.
    ShopCharacterItem all;
    cc::Price price;
    price.gold = 6000, price.soul = 200, price.jewel = 50;
    EXPECT_EQ(cc::shortage(price), 1);
    price.gold = 10;
    EXPECT_EQ(cc::shortage(price), 2);
    price.soul = 10;
    EXPECT_EQ(cc::shortage(price), 3);
    price.jewel = 40;
    EXPECT_EQ(cc::shortage(price), 0);
}

TEST_F(UpgradeShop, TheDetailPopupOpensOnceAndItsShortageComesBackToTheShop) {
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    UpgradeShopCharacterItem* tank = shop->getCard(2);
    ASSERT_TRUE(tank && tank->getCharacterItem());
    tank->onBtnCharacterHelp(nullptr);
    tank->onBtnCharacterHelp(nullptr);  // a double tap
    stepFrames(1);
    EXPECT_TRUE(shop->isInfoPopupOpen());
    ASSERT_EQ(findAll([](eng::Node* n) { return dynamic_cast<PopupCharacterInfo*>(n) != nullptr; }).size(),
              1u);
    auto* info = findFirst<PopupCharacterInfo>();
    EXPECT_EQ(info->getCharacter().uid, "char_03");
    EXPECT_EQ(labelOf(info, L::mChallengePriceLabel), "50");

    MyUserInfo::Inst()->diamond = 10;
    info->onKwGameMsgBoxResult(PopupCharacterInfo::kBuyTag, DlgMessageBox::kResultOk);
    stepFrames(1);
    EXPECT_EQ(findFirst<PopupCharacterInfo>(), nullptr);
    EXPECT_FALSE(shop->isInfoPopupOpen()) << "the shop's own notes apply again";
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_creatureshop_nogem"));
}

TEST_F(UpgradeShop, ABuyInTheDetailPopupThanksThereAndShowsTheCharacterAsOwned) {
    MyUserInfo::Inst()->fruitLevel = 15;  // char_03 at its challenge price, 30,000 gold
    MyUserInfo::Inst()->gold = 30000;
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->createCharacterInfoPopup("char_03");
    stepFrames(1);
    auto* info = findFirst<PopupCharacterInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->getMemberNode(L::mBuyBtnNode)->isVisible());
    const uint32_t before = requestState();
    info->onKwGameMsgBoxResult(PopupCharacterInfo::kBuyTag, DlgMessageBox::kResultOk);
    info->onKwGameMsgBoxResult(PopupCharacterInfo::kBuyTag, DlgMessageBox::kResultOk);
    EXPECT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["gold"].asInt(), 30000);

    answerBuy({"char_01", "char_03"});
    stepFrames(1);
    auto boxes = findAll([](eng::Node* n) { return dynamic_cast<DlgCommonMsgBox*>(n) != nullptr; });
    ASSERT_EQ(boxes.size(), 1u) << "one thank-you note, the popup's";
    EXPECT_EQ(dynamic_cast<DlgCommonMsgBox*>(boxes[0])->getMsgBoxHandler(), info);
    press(messageBox(), true);
    EXPECT_FALSE(info->getMemberNode(L::mBuyBtnNode)->isVisible());
    EXPECT_TRUE(info->getMemberNode(L::mLblOwned)->isVisible());
    info->sendMessageToHandler(0);
    stepFrames(1);
    EXPECT_TRUE(shop->getCard(2)->getCharacterItem()->owned);
}

// Faults ---------------------------------------------------------------------------------------------------

TEST_F(UpgradeShop, CatalogueFaultsAreToldOnceAndTheShopStaysUsable) {
    struct Case {
        const char* what;
        std::function<void()> fault;
        size_t cards;
    };
    const Case cases[] = {
        {"a character listed twice",
         [this] {
             reloadGameData([](Json::Value& doc) { doc["char"]["order"].append("char_02"); });
             InfoManager::Inst()->buildAllFromGameData();
             own({"char_01"}, "char_01");
         },
         4},
        {"an owned character the catalogue lacks",
         [] {
             own({"char_01", "char_99"}, "char_01");
         },
         4},
        {"an active character the catalogue lacks", [] { own({"char_01"}, "char_77"); }, 4},
        {"a fruit level past the table", [] { MyUserInfo::Inst()->fruitLevel = 41; }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fault();
        PopupUpgradeShop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getCharacters().size(), c.cards);
        ASSERT_NE(messageBox(), nullptr);
        EXPECT_EQ(boxText(messageBox()), StringTable::String("str_upgradeshop_data_fault"));
        press(messageBox(), true);
        EXPECT_EQ(messageBox(), nullptr);
        // Still usable: the detail popup opens and closes.
        shop->onCharacterSelect("char_02", UpgradeShopCharacterItemHandler::kShowDetails);
        stepFrames(1);
        ASSERT_NE(findFirst<PopupCharacterInfo>(), nullptr);
        findFirst<PopupCharacterInfo>()->sendMessageToHandler(0);
        stepFrames(1);
        EXPECT_EQ(messageBox(), nullptr) << "told once";
        shop->sendMessageToHandler(0);
        stepFrames(1);
        // Back to a sound profile and catalogue for the next case.
        reloadGameData([](Json::Value&) {});
        InfoManager::Inst()->buildAllFromGameData();
        own({"char_01"}, "char_01");
        MyUserInfo::Inst()->fruitLevel = 3;
    }
    // Past the table the shop shows the top level and sends no upgrade.
    MyUserInfo::Inst()->fruitLevel = 41;
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    press(messageBox(), true);
    EXPECT_EQ(labelOf(shop, L::mLabelPlantsCnt), "40 / 40");
    const uint32_t before = requestState();
    shop->onBtnPlantsUpgrade(nullptr);
    EXPECT_EQ(requestsSince(before), 0);
}

TEST_F(UpgradeShop, AnUnknownPriceTypeIsRefusedWithAMessageAndSendsNothing) {
    reloadGameData([](Json::Value& doc) { doc["char"]["data"]["char_02"]["directpricetype"] = "ruby"; });
    InfoManager::Inst()->buildAllFromGameData();
    own({"char_01"}, "char_01");
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    UpgradeShopCharacterItem* mira = shop->getCard(1);
    ASSERT_TRUE(mira && mira->getCharacterItem());
    const uint32_t before = requestState();
    mira->onKwGameMsgBoxResult(UpgradeShopCharacterItem::kBuyTag, DlgMessageBox::kResultOk);
    EXPECT_EQ(requestsSince(before), 0);
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_upgradeshop_price_fault"));
}

// Tutorial and openers -------------------------------------------------------------------------------------

TEST_F(UpgradeShop, TutorialStepsLeadFromTheirPopupToTheirRequest) {
    struct Case {
        int step;
        const char* layout;   // the tutorial layer that opens, or null
        const char* request;  // what pressing it sends, or null
        int result;           // the shop's result afterwards, or -1 while it stays
    };
    const Case cases[] = {
        {PopupUpgradeShop::kTutorialUpgradeStep, L::tutorialFile, GF::PT::upgradeFruit, -1},
        {1, nullptr, nullptr, -1},
        {PopupUpgradeShop::kTutorialCreatureShopStep, L::tutorial2File, nullptr,
         PopupUpgradeShop::kResultCreatureShop},
        {3, nullptr, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        results.clear();
        MyUserInfo::Inst()->gameTutorialStep = c.step;
        PopupUpgradeShop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        DlgMessageBox* tutorial = plainPopup();
        EXPECT_EQ(tutorial != nullptr, c.layout != nullptr);
        if (!tutorial) {
            shop->sendMessageToHandler(0);
            stepFrames(1);
            continue;
        }
        EXPECT_EQ(tagText(tutorial, L::tutorialTextTag), StringTable::String("str_tutorial_touch"));
        EXPECT_FLOAT_EQ(tutorial->getScale(), 1.0f) << "no pop-in";
        const uint32_t before = requestState();
        tap(tutorial->getButton("mBtnOk"));
        EXPECT_EQ(requestsSince(before), c.request ? 1 : 0);
        if (c.request) {
            EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), c.request);
        }
        EXPECT_EQ(results, c.result < 0 ? std::vector<int>{} : std::vector<int>{c.result});
        dropRequests();
        if (c.result < 0) {
            shop->sendMessageToHandler(0);
            stepFrames(1);
        }
    }
}

TEST_F(UpgradeShop, TheGuidedUpgradeEndsTheTutorialStepOnce) {
    MyUserInfo::Inst()->gameTutorialStep = PopupUpgradeShop::kTutorialUpgradeStep;
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(plainPopup()->getButton("mBtnOk"));
    answerUpgrade(true);
    stepFrames(1);
    auto* result = findFirst<PopupPlantUpgradeInfo>();
    ASSERT_NE(result, nullptr);
    const uint32_t before = requestState();
    result->sendMessageToHandler(0);
    stepFrames(1);
    EXPECT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::gameTutorialFinished);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["gameTutorialFinished"].asInt(), 1);
    Json::Value data;
    data["gameTutorialFinished"] = 1;
    answer(GF::PT::gameTutorialFinished, true, data);
    stepFrames(1);
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_tutorial_finished"));
    EXPECT_FALSE(messageBox()->getButton(layout_contract::common_msgbox::mBtnClose)->isVisible());
    // Another shop's answer of the same name is not this shop's to thank for.
    press(messageBox(), true);
    answer(GF::PT::gameTutorialFinished, true, data);
    stepFrames(1);
    EXPECT_EQ(messageBox(), nullptr);
}

TEST_F(UpgradeShop, TheShopsButtonsOpenTheirShopsAndTheCreatureShopIsTheOpenersToOpen) {
    PopupUpgradeShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(shop->getButton("mBtnGoldShop"));
    auto* gold = findFirst<PopupGoldShop>();
    ASSERT_NE(gold, nullptr);
    gold->sendMessageToHandler(PopupGoldShop::kResultJewelShop);
    stepFrames(1);
    ASSERT_NE(findFirst<PopupJewelShop>(), nullptr) << "the gold shop's way on to the jewels";
    findFirst<PopupJewelShop>()->sendMessageToHandler(0);
    stepFrames(1);
    tap(shop->getButton("mBtnPlantsDesc"));
    DlgMessageBox* desc = plainPopup();
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(tagText(desc, L::plantDesc1Tag), StringTable::String("str_plant_desc_1"));
    EXPECT_EQ(tagText(desc, L::plantDesc2Tag), StringTable::String("str_plant_desc_2"));
    desc->sendMessageToHandler(0);
    stepFrames(1);
    tap(shop->getButton("mBtnCreatureShop"));
    EXPECT_EQ(results, std::vector<int>{PopupUpgradeShop::kResultCreatureShop});
    EXPECT_EQ(findFirst<PopupUpgradeShop>(), nullptr);
}

TEST_F(UpgradeShop, TheReadyPopupsShopButtonOpensTheShopAndReopensItOnResultThree) {
    MyUserInfo::Inst()->cookie = 5;
    auto* ready = open<PopupGameReady>(layout_contract::game_ready::file);
    ASSERT_NE(ready, nullptr);
    eng::Node* top = ready->getMemberNode(layout_contract::game_ready::mUILobbyTop);
    ASSERT_NE(top, nullptr);
    tap(ready->getButton("mBtnShop"));
    PopupUpgradeShop* shop = findFirst<PopupUpgradeShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getAdapter()->getParent(), ready);
    EXPECT_FALSE(top->isVisible());

    shop->sendMessageToHandler(PopupGameReady::kResultUpgradeShop);
    stepFrames(1);
    PopupUpgradeShop* again = findFirst<PopupUpgradeShop>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, shop);
    EXPECT_FLOAT_EQ(again->getScale(), 1.0f) << "switching shops skips the pop-in";
    EXPECT_FALSE(top->isVisible());

    again->sendMessageToHandler(0);
    stepFrames(1);
    EXPECT_EQ(findFirst<PopupUpgradeShop>(), nullptr);
    EXPECT_TRUE(top->isVisible());
}

}  // namespace
}  // namespace lobby_test
