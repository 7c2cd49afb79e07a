// The friend popup at the start of a game with the friendship item: it picks among the friends with a
// creature to lend and answers the index in that same list; with no such friend it answers -1.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/PopupFriendShip.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/lobby/LobbyPopupStage.h"

namespace lobby_test {
namespace {

namespace L = layout_contract::friendship;

class FriendShipPopup : public LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        MyUserInfo::Inst()->userId = "me";
    }
    /// Friends in the app with their public records; an empty creature id lends nothing.
    void friends(const std::vector<std::tuple<std::string, int, std::string, int>>& records) {
        std::vector<FacebookFriend> list;
        Json::Value server;
        for (const auto& [id, topScore, creature, level] : records) {
            list.push_back({id, "name " + id, "", true});
            Json::Value& r = server[id];
            r["selectedChar"] = "char_01";
            r["leaderBoard"]["topScore"] = topScore;
            r["leaderBoard"]["topFloor"] = 3;
            if (!creature.empty()) r["creature"]["items"][creature]["lev"] = level;
        }
        InfoManager::Inst()->updateFriendListFromFB(&list);
        InfoManager::Inst()->updateFriendListFromServer(server);
    }
    PopupFriendShip* openPopup() {
        answers_.clear();
        return open<PopupFriendShip>(L::file, [this](int r) { answers_.push_back(r); });
    }
    std::vector<int> answers_;
};

TEST_F(FriendShipPopup, APickedFriendIsAnsweredByItsIndexAmongTheFriendsWithACreature) {
    friends({{"f1", 900, "creature_01", 4},
             {"f2", 800, "", 0},
             {"f3", 700, "creature_09", 2},
             {"me", 990, "creature_02", 1}});
    const std::vector<AppUserInfo*> candidates = PopupFriendShip::candidates();
    ASSERT_EQ(candidates.size(), 2u) << "not the player, not a friend without a creature";
    EXPECT_EQ(candidates[0]->userId, "f1");
    EXPECT_EQ(candidates[1]->userId, "f3");

    std::set<int> picked;
    for (int round = 0; round < 8; ++round) {
        PopupFriendShip* popup = openPopup();
        ASSERT_NE(popup, nullptr);
        const int index = popup->getFriendIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 2);
        picked.insert(index);
        const AppUserInfo& chosen = *candidates[index];
        const CreatureInfo& top = chosen.getTopCreatureInfo();
        const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(top.id);
        EXPECT_EQ(dynamic_cast<eng::Label*>(popup->getMemberNode(L::mLblLev))->getString(),
                  "+" + std::to_string(static_cast<int>(top.level)));
        auto* creature = dynamic_cast<eng::Sprite*>(popup->getMemberNode(L::mCreatureImageSprite));
        EXPECT_EQ(creature->getSpriteFrame(),
                  eng::SpriteFrameCache::instance().getSpriteFrameByName(item.image + ".png"));
        auto* grade = dynamic_cast<eng::Sprite*>(popup->getMemberNode(L::mCreatureGradeSprite));
        const char* badge = chosen.userId == "f1" ? "mtype_C.png" : "mtype_A.png";  // grades 1 and 3
        EXPECT_EQ(grade->getSpriteFrame(), eng::SpriteFrameCache::instance().getSpriteFrameByName(badge));
        EXPECT_EQ(popup->getMemberNode(L::mSprPhoto)->getChildrenCount(), 1u)
            << "the photo sprite alone: no second picture of its own behind it";

        tap(popup->getButton("mBtnOk"));
        ASSERT_EQ(answers_, std::vector<int>{index});
        EXPECT_EQ(openAdapters(), 0u) << "closed";
    }
    EXPECT_EQ(picked.size(), 2u) << "the pick is random";
}

TEST_F(FriendShipPopup, WithNoFriendToLendACreatureItSaysSoAndAnswersMinusOne) {
    friends({{"f2", 800, "", 0}});
    PopupFriendShip* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFriendIndex(), PopupFriendShip::kNoFriend);
    EXPECT_EQ(dynamic_cast<eng::Label*>(popup->getMemberNode(L::mLblTxt))->getString(),
              StringTable::String("str_no_friend"));
    EXPECT_FALSE(popup->getMemberNode(L::mCreatureImageSprite)->isVisible());
    pressBack();  // the back key answers like the button: never friend 0 by accident
    EXPECT_EQ(answers_, std::vector<int>{-1});
}

}  // namespace
}  // namespace lobby_test
