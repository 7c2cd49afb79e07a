// The creature equipment over a screen with the shipped creatures: the collection's columns, the slots as
// a working copy (equip, swap, unequip, the same creature twice), one save on closing, a refused save,
// a player without creatures, and the tutorial's end that saves and starts a game.
#include <gtest/gtest.h>

#include "Classes/frame/Constants.h"
#include "Classes/lobby/CreatureInstallDataSource.h"
#include "Classes/lobby/CreatureInstallItem.h"
#include "Classes/lobby/CreatureInstallTableItem.h"
#include "Classes/lobby/PopupCreatureInstall.h"
#include "Classes/lobby/PopupCreatureInstallEquip.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "protocol/GF.h"
#include "tests/lobby/CreatureProfile.h"
#include "tests/lobby/CurrencyShopStage.h"

namespace {

namespace L = layout_contract::creature_install;
using Slots = std::vector<std::string>;

// Fixture for the creature equipment tests. SetUp gives the player four creatures and fills slots
// 1 and 3, so a test starts with one free slot and two unequipped creatures, creature_09 and
// creature_13. Tests work the popup through its button handlers, compare its working copy from
// getEquipCreatureList with the stored profile, count requests from a state taken beforehand, and
// answer those requests by hand. The codes pushed into a results vector show when the popup really
// closed.
class CreatureInstall : public lobby_test::CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        // The tutorial tests overwrite this with PopupCreatureInstall::kTutorialStep before they
        // open the popup.
        MyUserInfo::Inst()->gameTutorialStep = 5;
        creature_testing::giveCreatures(
            {{"creature_01", 1}, {"creature_05", 2}, {"creature_09", 1}, {"creature_13", 1}},
            {{"slot1", "creature_01"}, {"slot2", ""}, {"slot3", "creature_05"}});
    }
    // The callback captures the pointer itself, so a vector passed in must outlive the popup. With
    // null the result code is dropped.
    PopupCreatureInstall* openInstall(std::vector<int>* results = nullptr) {
        auto* popup = open<PopupCreatureInstall>(L::file, [results](int r) {
            if (results) results->push_back(r);
        });
        stepFrames(20);
        return popup;
    }
    // Builds creature_01 to creature_n, all at level 1. Numbers below ten get a leading zero: 4
    // gives creature_04 and 16 gives creature_16.
    static std::vector<CreatureInfo> owned(int n) {
        std::vector<CreatureInfo> list;
        for (int i = 1; i <= n; ++i) {
            CreatureInfo c;
            c.id = (i < 10 ? "creature_0" : "creature_") + std::to_string(i);
            c.level = 1;
            list.push_back(c);
        }
        return list;
    }
    // Counts occupied places only: the columns are padded with entries whose id is empty.
    static int filled(const std::vector<CreatureInstallDataSource::Column>& columns) {
        int n = 0;
        for (const auto& column : columns)
            for (const CreatureInfo& c : column) n += c.id.empty() ? 0 : 1;
        return n;
    }
};

TEST_F(CreatureInstall, TheCollectionHasAtLeastFiveColumnsOfThreeAndSkipsRepeatsAndUnknownCreatures) {
    struct Case {
        std::vector<CreatureInfo> creatures;
        size_t columns;
        int shown;
    };
    // Six entries of which four may show: creature_01 to creature_04, then creature_01 again and
    // an id the catalogue lacks.
    std::vector<CreatureInfo> faulty = owned(4);
    faulty.push_back(faulty[0]);  // a repeated id
    CreatureInfo unknown;
    unknown.id = "creature_99";
    faulty.push_back(unknown);
    // Five columns of three hold 15 creatures, so 15 still fit the minimum and the 16th opens a
    // sixth column. The faulty list keeps five columns with four places filled.
    const Case cases[] = {
        {{}, 5, 0}, {owned(4), 5, 4}, {owned(15), 5, 15}, {owned(16), 6, 16}, {faulty, 5, 4}};
    for (const Case& c : cases) {
        const auto columns = CreatureInstallDataSource::buildColumns(c.creatures);
        EXPECT_EQ(columns.size(), c.columns) << c.creatures.size();
        EXPECT_EQ(filled(columns), c.shown) << c.creatures.size();
    }
    // In the list's order, top to bottom and then left to right.
    const auto columns = CreatureInstallDataSource::buildColumns(owned(4));
    EXPECT_EQ(columns[0][0].id, "creature_01");
    // Three creatures fill a column, so the fourth is at the top of the second one.
    EXPECT_EQ(columns[1][0].id, "creature_04");
}

// All steps run on one popup, and each starts from the slots the step before it left, so
// reordering or removing a step changes what the later ones must expect.
TEST_F(CreatureInstall, TheSlotsFollowEquipSwapAndUnequipAndACreatureFitsOneSlotOnly) {
    auto* popup = openInstall();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getEquipCreatureList(), (Slots{"creature_01", "", "creature_05"}));
    struct Step {
        const char* what;
        const char* creature;  // opened in the detail popup
        int button;            // Equip 1/2/3 as 0..2; -1: the slot's own unequip button instead
        int slot;              // the slot unequipped when button is -1
        Slots after;
        bool canEquipAfter;
    };
    // From 01, empty, 05: creature_13 fills slot 2, then creature_09 pushes creature_01 out of
    // slot 1. Creature_13 is next tried on slot 3 but already sits in slot 2, so nothing moves.
    // Unequipping index 2 frees creature_05, which can then be equipped again.
    const Step steps[] = {
        {"equip into the empty slot",
         "creature_13",
         1,
         0,
         {"creature_01", "creature_13", "creature_05"},
         false},
        {"replace what a slot held",
         "creature_09",
         0,
         0,
         {"creature_09", "creature_13", "creature_05"},
         false},
        {"a creature already in a slot",
         "creature_13",
         2,
         0,
         {"creature_09", "creature_13", "creature_05"},
         false},
        {"unequip", nullptr, -1, 2, {"creature_09", "creature_13", ""}, true},
        {"the freed creature goes elsewhere",
         "creature_05",
         2,
         0,
         {"creature_09", "creature_13", "creature_05"},
         false},
    };
    for (const Step& s : steps) {
        // Unequipping goes through the slot's own button with no detail popup open, so only the
        // resulting list is compared.
        if (s.button < 0) {
            popup->getSlot(s.slot)->onBtnUnequip(nullptr);
            EXPECT_EQ(popup->getEquipCreatureList(), s.after) << s.what;
            continue;
        }
        PopupCreatureInstallEquip* detail = popup->previewCreature(s.creature);
        ASSERT_NE(detail, nullptr) << s.what;
        stepFrames(2);
        detail->onBtnEquip(s.button);
        EXPECT_EQ(popup->getEquipCreatureList(), s.after) << s.what;
        // Once the shown creature sits in a slot, all three equip buttons are disabled, not just
        // the one pressed. The refused step expects the same, since its creature was equipped
        // before.
        EXPECT_EQ(detail->canEquip(), s.canEquipAfter) << s.what;
        for (const char* b : {L::mBtnEquip1, L::mBtnEquip2, L::mBtnEquip3})
            EXPECT_EQ(detail->getButton(b)->isEnabled(), s.canEquipAfter) << s.what << " " << b;
        // Each step opens its own detail popup, so this one is closed and given frames to go
        // before the next.
        detail->onBtnClose(nullptr);
        stepFrames(20);
    }
    EXPECT_EQ(popup->previewCreature(""), nullptr) << "an empty place opens nothing";
}

TEST_F(CreatureInstall, ATapOnATileOpensItsDetailAndATapOnAnEmptyPlaceOpensNothing) {
    auto* popup = openInstall();
    ASSERT_NE(popup, nullptr);
    auto tiles = findAll([](eng::Node* n) { return dynamic_cast<CreatureInstallTableItem*>(n) != nullptr; });
    ASSERT_GE(tiles.size(), 6u);
    auto* best = dynamic_cast<CreatureInstallTableItem*>(tiles[0]);
    // The profile lists creature_13 last, so finding it on the first tile shows that the tiles are
    // sorted and do not follow the order of the profile.
    EXPECT_EQ(best->getCreatureId(), "creature_13") << "best grade first";
    // Four creatures fill tiles 0 to 3, which makes index 4 the first empty place.
    auto* empty = dynamic_cast<CreatureInstallTableItem*>(tiles[4]);
    EXPECT_EQ(empty->getCreatureId(), "");
    // The empty place is tapped first, while no detail popup is open yet that the search below
    // could find.
    tapAt(empty->convertToWorldSpace(eng::Vec2(0, 0)));
    stepFrames(2);
    EXPECT_EQ(findFirst<PopupCreatureInstallEquip>(), nullptr);
    tapAt(best->convertToWorldSpace(eng::Vec2(0, 0)));
    stepFrames(2);
    auto* detail = findFirst<PopupCreatureInstallEquip>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getCreatureId(), "creature_13");
    EXPECT_EQ(labelOf(detail, L::mLblSubEffect), StringTable::String("str_creature_13_desc"));
}

TEST_F(CreatureInstall, ClosingSavesOnlyChangesInOneRequestAndARefusalKeepsTheEdits) {
    std::vector<int> results;
    auto* popup = openInstall(&results);
    // Emptying a slot and putting the same creature back is no change.
    popup->getSlot(0)->onBtnUnequip(nullptr);
    popup->equipCreature(0, "creature_01");
    // Taken after the edits and just before closing, so the count covers only what closing sends.
    uint32_t before = requestState();
    popup->onBtnClose(nullptr);
    stepFrames(20);
    EXPECT_EQ(requestsSince(before), 0);
    EXPECT_EQ(results, std::vector<int>{DlgMessageBox::kResultClose});

    results.clear();
    popup = openInstall(&results);
    popup->equipCreature(1, "creature_09");
    before = requestState();
    // The back key must take the same path as the close button, including the save.
    pressBack();
    EXPECT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::equipCreature);
    // Held by value because the retry replaces the last request's data, while the final answer
    // still has to echo this order.
    const Json::Value order = ServerRequest::Inst()->getLastRequestData()["order"];
    EXPECT_EQ(order["slot1"].asString(), "creature_01");
    EXPECT_EQ(order["slot2"].asString(), "creature_09");
    EXPECT_EQ(order["slot3"].asString(), "creature_05");
    EXPECT_TRUE(results.empty()) << "open until the server saved";
    popup->onBtnClose(nullptr);
    EXPECT_EQ(requestsSince(before), 1) << "one save at a time";

    // The request in flight is cancelled first, so the refusal dispatched by hand is the only
    // answer the popup gets to it.
    eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
    ServerRequest::Inst()->dispatchResponse(GF::PT::equipCreature, false, 5, Json::Value(Json::objectValue));
    stepFrames(2);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_creature_install_save_failed"));
    press(messageBox(), true);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(popup->getEquipCreatureList(), (Slots{"creature_01", "creature_09", "creature_05"}));
    // The edit lives only in the popup's working copy. The profile takes slot 2 from the server's
    // accepted answer, as the end of this test checks.
    EXPECT_EQ(MyUserInfo::Inst()->getCreatureOrderInfo()["slot2"].creatureId, "") << "the profile waits";

    // Closing again retries; the saved answer closes the popup.
    before = requestState();
    popup->onBtnClose(nullptr);
    EXPECT_EQ(requestsSince(before), 1);
    Json::Value saved(Json::objectValue);
    saved["order"] = order;
    answer(GF::PT::equipCreature, true, saved);
    stepFrames(20);
    EXPECT_EQ(results, std::vector<int>{DlgMessageBox::kResultClose});
    EXPECT_EQ(MyUserInfo::Inst()->getCreatureOrderInfo()["slot2"].creatureId, "creature_09");
}

TEST_F(CreatureInstall, APlayerWithoutCreaturesIsToldAndTheTutorialDoesNotStall) {
    // Drops the creatures and slots that SetUp gave. The tutorial step is set after the clearing
    // so that it stays in force when the popup opens.
    MyUserInfo::clearAll();
    MyUserInfo::Inst()->gameTutorialStep = PopupCreatureInstall::kTutorialStep;
    std::vector<int> results;
    auto* popup = openInstall(&results);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(labelOf(popup, L::mLblInfo), StringTable::String("str_creature_install_empty"));
    // The popup is itself a DlgMessageBox. In the tutorial test the same search yields the page
    // lying on top, so getting the popup back means no page covers it.
    EXPECT_EQ(findFirst<DlgMessageBox>(), popup) << "no tutorial page points at a creature that is not there";
    EXPECT_EQ(popup->getEquipCreatureList(), (Slots{"", "", ""}));
    popup->onBtnClose(nullptr);
    stepFrames(20);
    EXPECT_EQ(results, std::vector<int>{DlgMessageBox::kResultClose});
}

TEST_F(CreatureInstall, ASlotHoldingACreatureTheCatalogueLacksReadsEmptyAndIsNoChange) {
    // Adds to the profile from SetUp: slots 1 and 3 keep their creatures, as the list below shows,
    // and only slot 2 gets the unknown id.
    creature_testing::giveCreatures({}, {{"slot2", "creature_99"}});
    std::vector<int> results;
    auto* popup = openInstall(&results);
    EXPECT_EQ(popup->getEquipCreatureList(), (Slots{"creature_01", "", "creature_05"}));
    EXPECT_FALSE(popup->getSlot(1)->getMemberNode(L::mCreatureRoot)->isVisible());
    const uint32_t before = requestState();
    popup->onBtnClose(nullptr);
    stepFrames(20);
    // Reading creature_99 as empty must not count as an edit, or merely opening and closing the
    // popup would send a save.
    EXPECT_EQ(requestsSince(before), 0);
    EXPECT_EQ(results, std::vector<int>{DlgMessageBox::kResultClose});
}

// Walks the whole chain: three tutorial pages, the request that finishes the tutorial, the
// question whether to play, the save of the slots, and only then the game loading. Each request is
// answered by hand, and the next stage depends on that answer.
TEST_F(CreatureInstall, TheTutorialEquipsSlotTwoFinishesAndStartsAGame) {
    MyUserInfo::Inst()->gameTutorialStep = PopupCreatureInstall::kTutorialStep;
    auto* popup = openInstall();
    ASSERT_NE(popup, nullptr);
    // The tile page, then the detail popup's two pages: each is answered by the press it points at.
    for (int page = 0; page < 3; ++page) {
        auto* top = findFirst<DlgMessageBox>();
        ASSERT_NE(top, nullptr) << page;
        // The hand member tells a tutorial page from the popups beneath it, which are message
        // boxes too.
        ASSERT_NE(top->getMemberNode("mTutorialHand"), nullptr) << page;
        if (page == 1) {
            // The page's press lies on the Equip 2 button of the detail popup below it.
            auto* detail = findFirst<PopupCreatureInstallEquip>();
            ASSERT_NE(detail, nullptr);
            eng::ControlButton* press = nullptr;
            for (eng::Node* child : top->getChildren())
                if (auto* b = dynamic_cast<eng::ControlButton*>(child)) press = b;
            ASSERT_NE(press, nullptr);
            // Both button centres are converted to world space because the buttons belong to
            // different popups, so their local positions cannot be compared. Two points of
            // difference are allowed on each axis.
            const eng::Vec2 pressAt = press->convertToWorldSpace(
                eng::Vec2(press->getContentSize().width / 2, press->getContentSize().height / 2));
            eng::ControlButton* equip2 = detail->getButton(L::mBtnEquip2);
            const eng::Vec2 equipAt = equip2->convertToWorldSpace(
                eng::Vec2(equip2->getContentSize().width / 2, equip2->getContentSize().height / 2));
            EXPECT_NEAR(pressAt.x, equipAt.x, 2);
            EXPECT_NEAR(pressAt.y, equipAt.y, 2);
        }
        // OK on the page also performs the press it points at: page 0 opens the detail popup, page
        // 1 equips slot 2 and page 2 closes the detail popup.
        top->onBtnOk(nullptr);
        stepFrames(2);
        if (page == 1) {
            EXPECT_EQ(popup->getEquipCreatureList(), (Slots{"creature_01", "creature_13", "creature_05"}))
                << "the best creature went into slot 2";
        }
    }
    EXPECT_EQ(findFirst<PopupCreatureInstallEquip>(), nullptr) << "the detail popup closed with OK";
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::gameTutorialFinished);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()[GF::Key::gameTutorialFinished].asInt(), 4);
    Json::Value step4(Json::objectValue);
    step4[GF::Key::gameTutorialFinished] = 4;
    // The question about playing is expected only after the server has confirmed the finished
    // step.
    answer(GF::PT::gameTutorialFinished, true, step4);
    stepFrames(2);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_tutorial_finished_play_game"));
    press(messageBox(), true);
    // Agreeing to play does not start the game directly. It sends the changed slots first and
    // remembers to go on once they are saved.
    EXPECT_TRUE(popup->isPlayAfterSave());
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::equipCreature);
    Json::Value saved(Json::objectValue);
    saved["order"] = ServerRequest::Inst()->getLastRequestData()["order"];
    answer(GF::PT::equipCreature, true, saved);
    // The layer changes some frames after the accepted save, so the test steps until it does,
    // within a small limit.
    ASSERT_TRUE(stepUntil([] { return BaseLayer::CurrLayer == Constants::LayerName::GameLoading; }, 10));
}

}  // namespace

TEST_F(CreatureInstall, TheDetailShowsThePictureDrawnAtItsSizeAndEnlargesTheSmallOneWithoutIt) {
    auto* popup = openInstall();
    ASSERT_NE(popup, nullptr);
    auto& cache = eng::SpriteFrameCache::instance();
    auto frameOf = [](eng::Node* n) { return dynamic_cast<eng::Sprite*>(n)->getSpriteFrame(); };

    PopupCreatureInstallEquip* detail = popup->previewCreature("creature_05");
    ASSERT_NE(detail, nullptr);
    eng::Node* picture = detail->getMemberNode(L::mSprChar);
    ASSERT_NE(cache.findSpriteFrame("creature_05_detail.png"), nullptr);
    EXPECT_EQ(frameOf(picture), cache.findSpriteFrame("creature_05_detail.png"));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
    const float shown = picture->getContentSize().width;
    detail->removeFromParent();
    stepFrames(2);

    // A creature whose art came without the large picture: its small one, at the same shown size.
    eng::RefPtr<eng::SpriteFrame> large(cache.findSpriteFrame("creature_09_detail.png"));
    cache.removeSpriteFrameByName("creature_09_detail.png");
    detail = popup->previewCreature("creature_09");
    ASSERT_NE(detail, nullptr);
    picture = detail->getMemberNode(L::mSprChar);
    EXPECT_EQ(frameOf(picture), cache.findSpriteFrame("creature_09.png"));
    EXPECT_NEAR(picture->getContentSize().width * picture->getScaleX(), shown, 0.5f);
    if (large) cache.addSpriteFrame(large.get(), "creature_09_detail.png");
}
