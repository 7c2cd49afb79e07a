// A profile shows the user's name and best score, the character or "?" with a faded picture when the
// character is unknown, and the top creature's name, badges and "+level−1" power (none below level 2).
#include <gtest/gtest.h>

#include "Classes/lobby/PopupProfile.h"
#include "engine/scene/LabelBMFont.h"
#include "tests/lobby/CurrencyShopStage.h"
#include "tests/lobby/SocialFixtures.h"

namespace lobby_test {
namespace {

namespace fx = social_fixture;
namespace P = layout_contract::profile;

class Profile : public CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        fx::friends(0);
    }
    PopupProfile* show(const std::string& userId) {
        auto* popup = open<PopupProfile>(P::file);
        if (popup) popup->setUserId(userId);
        return popup;
    }
};

TEST_F(Profile, AFriendWithACharacterAndACreatureShowsBoth) {
    PopupProfile* p = show("f_ari");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(labelOf(p, P::mLblUserName), "Ari Kim");
    const ShopCharacterItem& character = InfoManager::Inst()->getCharacterItemById("char_02");
    EXPECT_EQ(labelOf(p, P::mLblCharName), StringTable::String(character.name));
    EXPECT_EQ(p->getMemberNode(P::mSprChar)->getOpacity(), 255);
    const ShopCreatureItem& creature = InfoManager::Inst()->getCreatureItemById("creature_03");
    EXPECT_EQ(labelOf(p, P::mLblCreatureName), StringTable::String(creature.creature_name));
    EXPECT_TRUE(p->getMemberNode(P::mSprCreatureGrade)->isVisible());
    EXPECT_TRUE(p->getMemberNode(P::mLblPower)->isVisible());
}

TEST_F(Profile, AFriendWithoutACharacterRecordOrCreatureShowsQuestionMarks) {
    PopupProfile* p = show("f_ben");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(labelOf(p, P::mLblCharName), "?");
    EXPECT_EQ(labelOf(p, P::mLblCharSubName), "?");
    EXPECT_EQ(p->getMemberNode(P::mSprChar)->getOpacity(), 128);
    EXPECT_EQ(labelOf(p, P::mLblCreatureName), "?");
    EXPECT_FALSE(p->getMemberNode(P::mSprCreatureGrade)->isVisible());
    EXPECT_FALSE(p->getMemberNode(P::mSprEffectType)->isVisible());
    EXPECT_FALSE(p->getMemberNode(P::mLblPower)->isVisible());
    EXPECT_EQ(p->getMemberNode(P::mSprCreature)->getOpacity(), 128);
}

TEST_F(Profile, ThePowerLabelShowsLevelMinusOneFromLevelTwo) {
    const std::pair<int, const char*> cases[] = {{1, nullptr}, {2, "+1"}, {3, "+2"}, {10, "+9"}};
    for (const auto& [level, text] : cases) {
        Json::Value record;
        record["f_ari"]["creature"]["items"]["creature_03"]["lev"] = level;
        InfoManager::Inst()->updateFriendListFromServer(record);
        PopupProfile* p = show("f_ari");
        ASSERT_NE(p, nullptr);
        eng::Node* power = p->getMemberNode(P::mLblPower);
        EXPECT_EQ(power->isVisible(), text != nullptr) << level;
        if (text) {
            auto* bm = dynamic_cast<eng::LabelBMFont*>(power);
            ASSERT_NE(bm, nullptr);
            EXPECT_EQ(bm->getString(), text);
        }
        p->sendMessageToHandler(DlgMessageBox::kResultClose);
        stepFrames(2);
    }
}

TEST(ProfileBadges, GradesAndAttributesOutsideTheTablesHaveNoFrame) {
    EXPECT_EQ(PopupProfile::gradeFrame(1), "mtype_C.png");
    EXPECT_EQ(PopupProfile::gradeFrame(4), "mtype_S.png");
    EXPECT_EQ(PopupProfile::gradeFrame(5), "");
    EXPECT_EQ(PopupProfile::attributeFrame(0), "monster_type_no.png");
    EXPECT_EQ(PopupProfile::attributeFrame(3), "monster_type_ground.png");
    EXPECT_EQ(PopupProfile::attributeFrame(-1), "");
}

}  // namespace
}  // namespace lobby_test
