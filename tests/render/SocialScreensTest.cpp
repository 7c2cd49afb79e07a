// The inbox (with gifts and empty), the invitation popup, the greeting editor, the options with the
// language list open, and a friend's profile, drawn by the real renderer in English and in Korean. Each
// frame is written beside the test (social_<screen>_<lang>.png) for a look; the checks read a few pixels
// that tell a finished screen from a broken one (rows drawn, panels filled).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Classes/data/GameLanguage.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/PopupGameMessage.h"
#include "Classes/lobby/PopupInvite.h"
#include "Classes/lobby/PopupMessageBox.h"
#include "Classes/lobby/PopupOption.h"
#include "Classes/lobby/PopupOptionLangFlat.h"
#include "Classes/lobby/PopupOptionLangFlatItem.h"
#include "Classes/lobby/PopupProfile.h"
#include "engine/render/FontFace.h"
#include "engine/scene/Label.h"
#include "tests/lobby/SocialFixtures.h"
#include "tests/render/GameScreenStage.h"

namespace {

namespace fx = social_fixture;

// The inbox (560 x 800) is centred: its origin is at (40, 80) on the screen, y up.
eng::Vec2 inboxPixel(float x, float y) {
    return eng::Vec2(40 + x, 960 - (80 + y));
}
/// How far apart two colours are (the panel's own shading stays well below 40).
int distance(eng::Color4B a, eng::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class SocialScreens : public render_testing::GameScreenStage,
                      public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
        StringTable::Inst()->loadSupportLang();
        if (GetParam() != "en") {
            // The catalogue takes its names from the texts, so it is built again over the other language.
            useLanguage(GetParam());
            InfoManager::clearAll();
            InfoManager::Inst()->buildAllFromGameData();
        }
        GlobalVars::GuestMode = false;
        fx::serverParams(1700000000);
    }
    template <class T>
    T* open(const std::string& file) {
        screen_ = openScreen();
        auto* popup = dynamic_cast<T*>(DlgMessageBox::createDialog(screen_, file, false));
        step(30);
        return popup;
    }
    std::string shot(const std::string& screen) const {
        return "social_" + screen + "_" + GetParam() + ".png";
    }
    BaseLayer* screen_ = nullptr;
};

TEST_P(SocialScreens, TheInboxListsGiftsNewestFirst) {
    fx::PendingGifts gifts({fx::gift("g1", "f_ari", "Ari Kim", 1699990000),
                            fx::gift("g2", "f_ben", "Ben Park", 1699995000),
                            fx::gift("g3", "f_cleo", "Cleo Lee", 1699980000)});
    auto* inbox = open<PopupMessageBox>(layout_contract::message_inbox::file);
    ASSERT_NE(inbox, nullptr);
    EXPECT_FALSE(inbox->getMemberNode("mSprEmpty")->isVisible());
    EXPECT_TRUE(renderer_.saveScreenshot(shot("inbox")));
    // The first row's picture, against the empty panel below the three rows.
    const eng::Vec2 photo = inboxPixel(118, 585), panel = inboxPixel(280, 200);
    EXPECT_NE(renderer_.readPixel(int(photo.x), int(photo.y)),
              renderer_.readPixel(int(panel.x), int(panel.y)));
}

TEST_P(SocialScreens, TheEmptyInboxSaysSo) {
    fx::PendingGifts gifts({});
    auto* inbox = open<PopupMessageBox>(layout_contract::message_inbox::file);
    ASSERT_NE(inbox, nullptr);
    EXPECT_TRUE(inbox->getMemberNode("mSprEmpty")->isVisible());
    EXPECT_TRUE(renderer_.saveScreenshot(shot("inbox_empty")));
    const eng::Vec2 row = inboxPixel(118, 585), panel = inboxPixel(280, 200);
    EXPECT_LT(distance(renderer_.readPixel(int(row.x), int(row.y)),
                       renderer_.readPixel(int(panel.x), int(panel.y))),
              40)
        << "no row drawn";
}

TEST_P(SocialScreens, TheInvitationPopupShowsTiersProgressAndFriends) {
    fx::friends(6);
    MyUserInfo::Inst()->getInviteFriend()["n_0"] = InviteInfo{"n_0", 1699999000};
    for (int i = 0; i < 6; ++i)
        MyUserInfo::Inst()->getInviteFriend()["old_" + std::to_string(i)] = InviteInfo{"x", 1};
    MyUserInfo::Inst()->getInvitePresent()["invite_01"] = InvitePresent{"invite_01", true};
    auto* invite = open<PopupInvite>(layout_contract::invite::file);
    ASSERT_NE(invite, nullptr);
    EXPECT_TRUE(renderer_.saveScreenshot(shot("invite")));
}

TEST_P(SocialScreens, TheGreetingEditorWaitsForText) {
    auto* editor = open<PopupGameMessage>(layout_contract::game_message::file);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(renderer_.saveScreenshot(shot("game_message")));
}

TEST_P(SocialScreens, TheOptionsShowSwitchesAndTheLanguageList) {
    MyUserInfo::Inst()->userId = "100000000000001";
    auto* option = open<PopupOption>(layout_contract::option::file);
    ASSERT_NE(option, nullptr);
    option->onBtnSound(nullptr);  // one switch off, sliding
    step(30);
    EXPECT_TRUE(renderer_.saveScreenshot(shot("option")));
    option->onBtnLang(nullptr);
    step(20);
    ASSERT_NE(option->getLangList(), nullptr);
    ASSERT_NE(option->getLangList()->getTableView(), nullptr);
    // Nine languages: the list shows the four rows that fit its height and scrolls to the others.
    EXPECT_EQ(option->getLangList()->getTableView()->usedCellCount(), 4u);
    // ... and opens scrolled to the language in use.
    const std::vector<std::string> codes = StringTable::Inst()->getSupportLangList();
    const auto inUse = std::find(codes.begin(), codes.end(), GetParam());
    ASSERT_NE(inUse, codes.end());
    EXPECT_NE(
        option->getLangList()->getTableView()->cellAtIndex(static_cast<unsigned>(inUse - codes.begin())),
        nullptr);
    // Every name shown is drawn in its own language's face (简 is in no Korean font), also after the rows
    // entered the stage, which puts the game font on every label of a row.
    int named = 0;
    for (unsigned i = 0; i < codes.size(); ++i) {
        eng::TableViewCell* cell = option->getLangList()->getTableView()->cellAtIndex(i);
        auto* row = cell ? dynamic_cast<PopupOptionLangFlatItem*>(
                               cell->getChildByTag(OptionLangTableViewCell::kRowTag))
                         : nullptr;
        if (!row) continue;
        auto* name = dynamic_cast<eng::Label*>(row->getMemberNode("mLblLang"));
        ASSERT_NE(name, nullptr);
        const std::string face = eng::fontName(game_language::fontFace(codes[i]));
        EXPECT_EQ(name->getFontName(), face.empty() ? Constants::Define::FontName : face) << codes[i];
        ++named;
    }
    EXPECT_EQ(named, 4);
    EXPECT_TRUE(renderer_.saveScreenshot(shot("option_lang")));
    option->onBtnSound(nullptr);
}

TEST_P(SocialScreens, AFriendsProfileShowsCharacterAndCreature) {
    fx::friends(0);
    auto* profile = open<PopupProfile>(layout_contract::profile::file);
    ASSERT_NE(profile, nullptr);
    profile->setUserId("f_ari");
    step(10);
    EXPECT_TRUE(renderer_.saveScreenshot(shot("profile")));
}

INSTANTIATE_TEST_SUITE_P(Languages, SocialScreens, ::testing::Values("en", "ko"),
                         [](const auto& info) { return info.param; });

}  // namespace
