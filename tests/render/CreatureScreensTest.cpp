// The creature shop and the creature equipment drawn by the real renderer, in English and in Korean: the
// shop drifting, the strip stopping on a drawn creature, each grade's card, the equipment with a creature
// in slot 2, the detail popup and the tutorial pages. Each frame is written beside the test
// (creature_<screen>_<language>.png) for a look.
#include <gtest/gtest.h>

#include <string>

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/WaitPanel.h"
#include "Classes/lobby/CreatureBuyItem.h"
#include "Classes/lobby/CreatureInstallItem.h"
#include "Classes/lobby/CreatureShopCard.h"
#include "Classes/lobby/CreatureShopItemPanel.h"
#include "Classes/lobby/CreaureShopGachaCard.h"
#include "Classes/lobby/PopupCreatureInstall.h"
#include "Classes/lobby/PopupCreatureInstallEquip.h"
#include "Classes/lobby/PopupCreatureShop.h"
#include "engine/scene/Sprite.h"
#include "protocol/GF.h"
#include "tests/lobby/CreatureProfile.h"
#include "tests/render/GameScreenStage.h"

namespace {

namespace shop = layout_contract::creature_shop;
namespace install = layout_contract::creature_install;

class CreatureScreens : public render_testing::GameScreenStage,
                        public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
        useLanguage(GetParam());
        MyUserInfo* me = MyUserInfo::Inst();
        me->diamond = 120;
        me->gold = 48500;
        me->soul = 350;
        me->gameTutorialStep = 5;
        creature_testing::giveCreatures(
            {{"creature_01", 3}, {"creature_06", 1}, {"creature_10", 2}, {"creature_14", 1}},
            {{"slot1", "creature_14"}, {"slot2", ""}, {"slot3", "creature_06"}});
        screen_ = openScreen();
    }
    void save(const std::string& name) {
        EXPECT_TRUE(renderer_.saveScreenshot("creature_" + name + "_" + GetParam() + ".png"));
    }
    template <class T>
    T* open(const std::string& file) {
        auto* popup = dynamic_cast<T*>(DlgMessageBox::openOver(screen_, file));
        step(20);
        return popup;
    }
    /// Picks the box at `index`, confirms and answers the draw with `creature`.
    void draw(PopupCreatureShop* popup, int index, const std::string& creature) {
        const std::string uid = InfoManager::Inst()->getCreatureBuyItemInfo()[index]->uid;
        CreatureBuyItem* ball = nullptr;
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            auto* b = dynamic_cast<CreatureBuyItem*>(n);
            if (b && b->getBox() && b->getBox()->uid == uid) ball = b;
            for (eng::Node* c : n->getChildren()) walk(c);
        };
        walk(popup);
        ASSERT_NE(ball, nullptr) << uid;
        ball->onBtnSelect(nullptr);
        step(2);
        auto* confirm = lastOf<DlgCommonMsgBox>();
        ASSERT_NE(confirm, nullptr);
        confirm->onBtnOk(nullptr);
        ASSERT_TRUE(popup->isBusy());
        eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
        ServerRequest::Inst()->dispatchResponse(GF::PT::gachaCreature, true, 1,
                                                creature_testing::drawAnswer(creature, 2));
    }
    /// Runs the strip to its end in coarse frames.
    void finishSpin() {
        frameSeconds_ = 0.1f;
        step(80);
        frameSeconds_ = 1.0f / 60;
        step(30);
    }
    template <class T>
    T* lastOf() {
        T* found = nullptr;
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) found = t;
            for (eng::Node* c : n->getChildren()) walk(c);
        };
        walk(scene_.get());
        return found;
    }

    BaseLayer* screen_ = nullptr;
};

TEST_P(CreatureScreens, TheShopShowsItsBoxesAndTheDriftingStrip) {
    auto* popup = open<PopupCreatureShop>(shop::file);
    ASSERT_NE(popup, nullptr);
    step(60);
    save("shop");
    ASSERT_NE(popup->getPanel(), nullptr);
    EXPECT_LT(popup->getPanel()->getStripX(), 0) << "the strip drifts left";
}

TEST_P(CreatureScreens, TheStripSlowsToTheDrawnCreatureAndItsCardShows) {
    auto* popup = open<PopupCreatureShop>(shop::file);
    ASSERT_NE(popup, nullptr);
    draw(popup, 2, "creature_15");
    // Into the last, easing leg of the spin.
    frameSeconds_ = 0.1f;
    // 64 frames of 0.1 seconds bring the spin to 6.4 seconds; the normal frame after them is the
    // one saved. The spin must still be running then, which the isSelecting check confirms.
    step(64);
    frameSeconds_ = 1.0f / 60;
    step(1);
    save("strip_stopping");
    ASSERT_TRUE(popup->getPanel()->isSelecting());
    while (popup->getPanel()->isSelecting()) step(1);
    ASSERT_NE(popup->getPanel()->centreCard(), nullptr);
    EXPECT_EQ(popup->getPanel()->centreCard()->getCreatureId(), "creature_15");
    // The strip has stopped on the creature by now; these frames let the card popup open before it
    // is looked up.
    step(20);
    auto* card = lastOf<CreaureShopGachaCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getCreatureId(), "creature_15");
}

TEST_P(CreatureScreens, EachGradeHasItsOwnCard) {
    const char* creatures[] = {"creature_02", "creature_07", "creature_11", "creature_16"};
    auto* popup = open<PopupCreatureShop>(shop::file);
    ASSERT_NE(popup, nullptr);
    for (int grade = 1; grade <= 4; ++grade) {
        // Grades 1 and 2 are drawn from the box at index 0, grades 3 and 4 from the one at index
        // 2.
        draw(popup, grade <= 2 ? 0 : 2, creatures[grade - 1]);
        finishSpin();
        auto* card = lastOf<CreaureShopGachaCard>();
        ASSERT_NE(card, nullptr) << grade;
        save("card_grade" + std::to_string(grade));
        // Each card is dismissed before the next draw, so that lastOf cannot pick up the card of
        // the grade before.
        card->onBtnOk(nullptr);
        step(30);
    }
}

TEST_P(CreatureScreens, TheEquipmentShowsTheSlotsAndTheCollection) {
    auto* popup = open<PopupCreatureInstall>(install::file);
    ASSERT_NE(popup, nullptr);
    // Slots are counted from 0 here, so 1 is "slot2", which the profile leaves empty.
    popup->equipCreature(1, "creature_10");
    step(80);
    save("install");
    ASSERT_NE(popup->getSlot(1), nullptr);
    ASSERT_NE(popup->getSlot(1)->getPicture(), nullptr);
    EXPECT_TRUE(popup->getSlot(1)->getPicture()->isVisible());
    auto* detail = popup->previewCreature("creature_01");
    ASSERT_NE(detail, nullptr);
    step(20);
    save("install_detail");
    EXPECT_TRUE(detail->canEquip());
}

TEST_P(CreatureScreens, TheTutorialPagesPointAtTheButtonToPress) {
    // Set before the shop opens, because the page appears as part of opening it.
    MyUserInfo::Inst()->gameTutorialStep = PopupCreatureShop::kTutorialFreeDrawStep;
    auto* popup = open<PopupCreatureShop>(shop::file);
    ASSERT_NE(popup, nullptr);
    save("tutorial_shop_free_draw");
    auto* page = lastOf<DlgMessageBox>();
    ASSERT_NE(page, nullptr);
    page->onBtnOk(nullptr);
    eng::HttpClient::instance().cancelAll(ServerRequest::Inst());  // its answer never comes
    // With the request cancelled nothing would end the wait, and the wait screen would cover the
    // next frames to be saved.
    WaitPanel::Inst()->showWaitScreen(false);
    step(2);
    MyUserInfo::Inst()->gameTutorialStep = PopupCreatureShop::kTutorialEquipStep;
    // Reports the gacha card as confirmed without a draw, which takes the shop straight to its
    // equip page.
    popup->onCreaureShopGachaCardMsg(DlgMessageBox::kResultOk);
    step(20);
    save("tutorial_shop_equip");

    // Empties slot 1, where the profile had creature_14, so that this creature is free for the
    // tutorial to place.
    creature_testing::giveCreatures({}, {{"slot1", ""}});
    auto* equipment = open<PopupCreatureInstall>(install::file);
    ASSERT_NE(equipment, nullptr);
    save("tutorial_install_tile");
    // Each OK leads to the next page, so the box on top is looked up again for every press.
    lastOf<DlgMessageBox>()->onBtnOk(nullptr);
    step(20);
    save("tutorial_install_equip2");
    lastOf<DlgMessageBox>()->onBtnOk(nullptr);
    step(20);
    save("tutorial_install_ok");
    EXPECT_EQ(equipment->getEquipCreatureList()[1], "creature_14") << "the best creature went into slot 2";
}

// The parameter serves as string table, file name and test name alike. A test name suffix may hold
// only letters, digits and underscores, so a language code with a hyphen would need changing here.
INSTANTIATE_TEST_SUITE_P(Languages, CreatureScreens, ::testing::Values("en", "ko"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
