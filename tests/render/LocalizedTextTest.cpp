// How texts and pictures with words follow the language: a label box wraps and shrinks its text rather than
// cut it, keyed labels and button titles show another language when refreshed, a missing key shows as
// itself with one log line, Korean pictures win over the default ones whatever loads first, and the
// message box gives each button a word in the player's language.
#include <gtest/gtest.h>

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GameApplication.h"
#include "Classes/frame/LayoutContracts.h"
#include "engine/io/Language.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LocalizedText.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/render/GameScreenStage.h"

namespace {

class LocalizedText : public render_testing::GameScreenStage {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
    }
    void TearDown() override {
        eng::setLanguageOverride("");
        StringTable::Inst()->loadStringTable("en");
        GameScreenStage::TearDown();
    }
    eng::Label* boxLabel(const std::string& text, float fontSize, eng::Size box) {
        eng::Label* label = eng::Label::create(text, "font/NanumGothicBold.ttf", fontSize, box);
        scene_->addChild(label);
        return label;
    }
};

TEST_F(LocalizedText, ABoxWrapsAndShrinksItsTextInsteadOfCuttingIt) {
    struct Case {
        const char* what;
        const char* text;
        bool shrinks;
    } cases[] = {
        {"a word that fits", "OK", false},
        {"two lines that fit wrapped", "Leave this game?", false},
        {"a sentence too tall for one line", "Every popped bubble sends a fruit at the monster.", true},
        {"Korean too wide for one line", "드래그해서 조준하고, 손을 떼면 버블이 날아가요.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Label* label = boxLabel(c.text, 30, eng::Size(240, 80));
        EXPECT_LE(label->getTextSize().height, 80.5f);
        EXPECT_EQ(label->getShownFontSize() < 30, c.shrinks) << label->getShownFontSize();
        EXPECT_GE(label->getShownFontSize(), 15);
        EXPECT_EQ(label->getContentSize(), eng::Size(240, 80));  // the box, whatever the text
    }
    // Even at half size a page of text cannot fit: it stops there rather than turning unreadable.
    eng::Label* page = boxLabel(std::string(400, 'W'), 30, eng::Size(120, 40));
    EXPECT_FLOAT_EQ(page->getShownFontSize(), 15);
}

TEST_F(LocalizedText, KeyedTextsShowAnotherLanguageWhenRefreshedAndTextsSetByCodeStay) {
    eng::Label* keyed = boxLabel("", 30, eng::Size(200, 60));
    keyed->setTextKey("str_pause_resume");
    eng::Label* byCode = boxLabel("", 30, eng::Size(200, 60));
    byCode->setTextKey("str_common_ok");
    byCode->setString("+3");  // code took the label over: the key no longer applies
    eng::ControlButton* button = eng::ControlButton::create("", "font/NanumGothicBold.ttf", 30);
    button->setTitleKey("str_ready_start");
    scene_->addChild(button);
    EXPECT_EQ(keyed->getString(), "Resume");
    EXPECT_EQ(button->getTitleForState(eng::ControlButton::State::Normal), "START");

    StringTable::Inst()->loadStringTable("ko");
    eng::localized_text::refresh(scene_.get());
    EXPECT_EQ(keyed->getString(), "계속하기");
    EXPECT_EQ(button->getTitleForState(eng::ControlButton::State::Normal), "시작");
    EXPECT_EQ(byCode->getString(), "+3");
    EXPECT_EQ(byCode->getTextKey(), "");
}

TEST_F(LocalizedText, CatalogueNamesFollowALanguageChangeInTheirPlace) {
    InfoManager::Inst()->relocalizeTexts();  // the fixture built the catalogue before any text was loaded
    const ShopCharacterItem& bobby = InfoManager::Inst()->getCharacterItemById("char_01");
    const MissionInfo* mission = InfoManager::Inst()->getMissionInfoList().front();
    const std::string englishMission = mission->desc;
    ASSERT_EQ(bobby.name, "Bobby");
    StringTable::Inst()->loadStringTable("ko");
    InfoManager::Inst()->relocalizeTexts();
    EXPECT_EQ(&InfoManager::Inst()->getCharacterItemById("char_01"), &bobby);  // the same record
    EXPECT_EQ(bobby.name, "보비");
    EXPECT_NE(mission->desc, englishMission);
    EXPECT_EQ(mission->desc.find("%d"), std::string::npos);  // the goal is filled in again
}

TEST_F(LocalizedText, AKeyWithoutTextShowsAsItselfAndIsLoggedOnce) {
    StringTable::Inst()->loadTable();
    testing_support::LogCapture log;
    EXPECT_EQ(StringTable::String("str_not_in_any_language"), "str_not_in_any_language");
    eng::Label* label = boxLabel("", 20, eng::Size(300, 40));
    label->setTextKey("str_not_in_any_language");
    EXPECT_EQ(label->getString(), "str_not_in_any_language");  // the key, not a blank
    EXPECT_EQ(log.count("str_not_in_any_language"), 1u) << log.joined();
    EXPECT_EQ(log.count("str_common_ok"), 0u);
    StringTable::String("str_common_ok");
    EXPECT_EQ(log.count("no text for key"), 1u);
}

TEST_F(LocalizedText, KoreanPicturesWinOverTheDefaultOnesWhicheverLoadsFirst) {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    eng::setLanguageOverride("ko");
    GameApplication::loadLocalizedSpriteFrames();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/common/common.plist"));  // the default pictures, later
    for (const char* name : {"creature_b_install2.png", "creature_b_install3.png", "text_fever.png"}) {
        SCOPED_TRACE(name);
        eng::SpriteFrame* frame = cache.findSpriteFrame(name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture()->name().rfind("resko/", 0), 0u) << frame->getTexture()->name();
    }
    // Back to English: the default pictures show again without loading their sheet a second time.
    eng::setLanguageOverride("en");
    GameApplication::loadLocalizedSpriteFrames();
    eng::SpriteFrame* equip = cache.findSpriteFrame("creature_b_install2.png");
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->getTexture()->name().find("resko/"), std::string::npos);
}

TEST_F(LocalizedText, TheMessageBoxGivesEveryButtonAWordInThePlayersLanguage) {
    namespace M = layout_contract::message_box;
    BaseLayer* screen = openScreen();
    struct Case {
        const char* lang;
        const char* cancelImage;
        const char* yes;
        const char* no;
    } cases[] = {{"en", "button_cancel_en.png", "Yes", "No"}, {"ko", "button_cancel_kr.png", "예", "아니오"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        eng::setLanguageOverride(c.lang);
        StringTable::Inst()->loadStringTable(c.lang);
        EXPECT_STREQ(DlgCommonMsgBox::cancelImage(), c.cancelImage);
        DlgCommonMsgBox* box = DlgCommonMsgBox::createDialog(screen, 0, StringTable::String("str_exit_game"),
                                                             DlgCommonMsgBox::kYesNo);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(eng::SpriteFrameCache::instance().findSpriteFrame(c.cancelImage), nullptr);
        step(1);
        auto text = [box](const char* member) {
            auto* label = dynamic_cast<eng::Label*>(box->getMemberNode(member));
            return label ? label->getString() : std::string("<no label>");
        };
        EXPECT_EQ(text(M::mSprOk), c.yes);
        EXPECT_EQ(text(M::mSprClose), c.no);
        EXPECT_TRUE(renderer_.saveScreenshot(std::string("msgbox_yes_no_") + c.lang + ".png"));
        box->setMsgBoxType(DlgCommonMsgBox::kOkCancel);  // the picture carries "cancel": no caption over it
        EXPECT_EQ(text(M::mSprClose), "");
        step(1);
        EXPECT_TRUE(renderer_.saveScreenshot(std::string("msgbox_ok_cancel_") + c.lang + ".png"));
        box->onBtnClose(nullptr);
        step(1);
    }
}

}  // namespace
