// The screens and popups whose words live in their layouts, drawn by the real renderer with the shipped
// texts in English and in Korean, so a look shows every label read from the string table and fitted to
// its box. Each frame is written beside the test as text_<screen>_<language>.png; the test fails when a
// label still shows a key instead of a text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GameApplication.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "engine/io/Language.h"
#include "engine/scene/Label.h"
#include "tests/render/GameScreenStage.h"

namespace {

struct Screen {
    const char* name;
    const char* file;
    bool popup;  // opened over a plain screen; else the layout is the whole screen
};

const Screen kScreens[] = {
    {"loading", "ui/gameready/ui_gameloading_z.ccbi", false},
    {"tutorial", "ui/tutorial/ui_tutorial.ccbi", false},
    {"terms", "ui/title/popup_article.ccbi", true},
    {"ready", "ui/gameready/ui_itemshop.ccbi", true},
    {"result", "ui/result/ui_result.ccbi", true},
    {"levelup", "ui/game/popup_levelup.ccbi", true},
    {"pause", "ui/game/popup_continue.ccbi", true},
    {"magic_seconds", "ui/game/popup_magicseconds.ccbi", true},
    {"mission_clear", "ui/mission/popup_missionclear.ccbi", true},
    {"today_mission", "ui/lobby/popup_todaymission.ccbi", true},
    {"top_score", "ui/result/popup_topscore.ccbi", true},
    {"bonus_stage", "ui/result/popup_bonusstage.ccbi", true},
    {"wait", "ui/common/game_wait.ccbi", false},
    {"title", "ui/title/ui_title.ccbi", false},  // last: entering the title clears the player's state
};

void forEachLabel(eng::Node* node, const std::function<void(eng::Label*)>& visit) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) visit(label);
    for (eng::Node* child : node->getChildren()) forEachLabel(child, visit);
}

class TextScreens : public render_testing::GameScreenStage,
                    public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
        eng::setLanguageOverride(GetParam());
        GameApplication::loadLocalizedSpriteFrames();
        StringTable::Inst()->loadStringTable(GetParam());
        InfoManager::Inst()->relocalizeTexts();  // tips and names in the language, as after a change
    }
    void TearDown() override {
        eng::setLanguageOverride("");
        GameApplication::loadLocalizedSpriteFrames();
        StringTable::Inst()->loadStringTable("en");
        GameScreenStage::TearDown();
    }
};

TEST_P(TextScreens, EveryScreenShowsItsWordsInTheLanguage) {
    const std::string lang = GetParam();
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        eng::RefPtr<eng::Node> shown;
        BaseLayer* under = nullptr;
        if (s.popup) {
            under = openScreen();
            shown = DlgMessageBox::openOver(under, s.file);
        } else {
            shown = RegisterNodeLoader::Inst()->loadNodeFromLayout(s.file);
            if (shown) scene_->addChild(shown.get());
        }
        ASSERT_NE(shown.get(), nullptr);
        step(30);
        forEachLabel(shown.get(), [](eng::Label* label) {
            if (label->isVisible()) {
                EXPECT_NE(label->getString().rfind("str_", 0), 0u) << label->getString();
            }
        });
        EXPECT_TRUE(renderer_.saveScreenshot("text_" + std::string(s.name) + "_" + lang + ".png"));
        if (under) under->removeFromParent(true);
        shown->removeFromParent(true);
        step(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextScreens, ::testing::Values("en", "ko"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

}  // namespace
