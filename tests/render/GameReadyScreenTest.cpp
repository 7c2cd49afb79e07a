// The ready popup drawn by the real renderer over a plain screen with the shipped item table, one item
// owned and one chosen: the item pictures must exist in the common sheet, and the popup's cream panel
// must cover the screen's centre. The frame is written beside the test (game_ready_screen.png) for a look.
#include <gtest/gtest.h>

#include "Classes/data/InfoManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/GameReadyLeaderBoardItem.h"
#include "Classes/lobby/PopupGameReady.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/render/GameScreenStage.h"

namespace {

class GameReadyScreen : public render_testing::GameScreenStage {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
    }
};

TEST_F(GameReadyScreen, TheReadyPopupShowsItsSevenItemsOverTheScreen) {
    BaseLayer* screen = openScreen();
    MyUserInfo* me = MyUserInfo::Inst();
    me->gold = 12000;
    me->soul = 340;
    me->cookie = 3;
    me->getGameItemInfo()["Item_Uid03"] = {"Item_Uid03", 2};
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    info.rechargableCookie = 5;
    info.cookieRegenInterval = 480;
    auto* popup = dynamic_cast<PopupGameReady*>(
        DlgMessageBox::createDialog(screen, layout_contract::game_ready::file, false));
    ASSERT_NE(popup, nullptr);
    step(2);
    for (const char* frame :
         {"item_fever_start.png", "item_power_up.png", "item_one_color.png", "item_disturbance.png",
          "item_double_exp.png", "item_fever_plus.png", "item_friendship.png"})
        EXPECT_NE(eng::SpriteFrameCache::instance().getSpriteFrameByName(frame), nullptr) << frame;
    ASSERT_NE(popup->getSlot(1), nullptr);
    popup->getSlot(1)->onBtnSelect(nullptr);
    step(90);
    EXPECT_EQ(popup->getSpentGold(), 1000);
    const eng::Color4B centre = renderer_.readPixel(40, 480);
    EXPECT_GT(centre.r, 180) << "the cream panel, not the dimmed screen";
    EXPECT_TRUE(renderer_.saveScreenshot("game_ready_screen.png"));
}

TEST_F(GameReadyScreen, AnOwnedFriendItemWithNoFriendToLendShowsAsNotChosen) {
    // The friendship item is owned, but no friend lends a creature: the automatic choice is refused, the
    // message says why, and the slot reads as not chosen once the message is gone.
    BaseLayer* screen = openScreen();
    MyUserInfo* me = MyUserInfo::Inst();
    me->gold = 12000;
    me->soul = 340;
    me->getGameItemInfo()["Item_Uid05"] = {"Item_Uid05", 2};
    auto* popup = dynamic_cast<PopupGameReady*>(
        DlgMessageBox::createDialog(screen, layout_contract::game_ready::file, false));
    ASSERT_NE(popup, nullptr);
    step(30);
    EXPECT_TRUE(renderer_.saveScreenshot("game_ready_no_friend_message.png"));
    GameReadyLeaderBoardItem* friendSlot = nullptr;
    for (int i = 0; i < layout_contract::game_ready::slotCount; ++i)
        if (popup->getSlot(i) && popup->getSlot(i)->getUid() == "Item_Uid05") friendSlot = popup->getSlot(i);
    ASSERT_NE(friendSlot, nullptr);
    EXPECT_FALSE(friendSlot->isSelected());
    for (eng::Node* child : std::vector<eng::Node*>(popup->getParent()->getParent()->getChildren()))
        if (child != popup->getParent() && dynamic_cast<DlgMessageBox*>(child) == nullptr &&
            child->getChildrenCount() > 0 && dynamic_cast<DlgMessageBox*>(child->getChildren().front()))
            child->removeFromParent(true);
    step(30);
    EXPECT_TRUE(renderer_.saveScreenshot("game_ready_friend_item_not_chosen.png"));
}

}  // namespace
