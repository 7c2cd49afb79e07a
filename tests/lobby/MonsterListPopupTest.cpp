// The monster list over a running screen: rows of three from the catalogue, the item and top-panel
// pictures, badges and attribute icons, taps on items, cells that scroll out and come back; and the
// today-mission popup's text.
#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "Classes/frame/GFTableView.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/lobby/MonsterListItemTableViewCell.h"
#include "Classes/lobby/PopupMonsterList.h"
#include "Classes/lobby/PopupTodayMission.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/lobby/LobbyPopupStage.h"

namespace {

namespace L = layout_contract::monster_list;

/// One monster row of the catalogue; the texts are plain (a key without text shows as itself).
struct MonsterRow {
    const char* uid;
    const char* grade;
    int attribute;
};

class MonsterListPopup : public lobby_test::LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        // The catalogue's texts are looked up when it is built: with the texts loaded they are localized.
        InfoManager::Inst()->buildAllFromGameData();
    }

    /// Replaces the shipped monsters with `rows`, named "Name <i>", "Nick <i>", "Desc <i>".
    void useMonsters(const std::vector<MonsterRow>& rows) {
        const std::string shipped =
            testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
        Json::Value doc;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        ASSERT_TRUE(reader->parse(shipped.data(), shipped.data() + shipped.size(), &doc, &errors)) << errors;
        Json::Value section(Json::objectValue);
        section["order"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i < rows.size(); ++i) {
            Json::Value row;
            row["uid"] = rows[i].uid;
            row["image"] = "char/mon_01.ccbi";
            row["name"] = "Name " + std::to_string(i);
            row["nickname"] = "Nick " + std::to_string(i);
            row["desc"] = "Desc " + std::to_string(i);
            row["grade"] = rows[i].grade;
            row["attribute"] = rows[i].attribute;
            row["hp"] = 100;
            section["order"].append(rows[i].uid);
            section["data"][rows[i].uid] = row;
        }
        doc["monster"] = section;
        DataManager::clearAll();
        InfoManager::clearAll();
        ASSERT_TRUE(data()->makeGameDataFromJSon(Json::writeString(Json::StreamWriterBuilder(), doc)));
        InfoManager::Inst()->buildAllFromGameData();
    }
    /// `n` monsters mon_01 ... with shipped pictures, grade C, no attribute.
    void useMonsters(int n) {
        static const char* uids[] = {"mon_01", "mon_02", "mon_03", "mon_04", "mon_05", "mon_06",
                                     "mon_07", "mon_08", "mon_09", "mon_10", "mon_11", "mon_12"};
        std::vector<MonsterRow> rows;
        for (int i = 0; i < n; ++i) rows.push_back({uids[i], "C", 0});
        useMonsters(rows);
    }

    PopupMonsterList* openList() {
        PopupMonsterList* popup = open<PopupMonsterList>(L::file);
        stepFrames(15);  // past the pop-in
        return popup;
    }

    /// The items of a row cell, in order.
    static std::vector<eng::Node*> items(eng::TableViewCell* cell) {
        auto* row = dynamic_cast<MonsterListItemTableViewCell*>(cell);
        if (!row || !row->getRowNode()) return {};
        return std::vector<eng::Node*>(row->getRowNode()->getChildren().begin(),
                                       row->getRowNode()->getChildren().end());
    }
    /// The item's button and the monster index it carries as its tag.
    static eng::ControlButton* button(eng::Node* item) {
        for (eng::Node* child : item->getChildren())
            if (auto* b = dynamic_cast<eng::ControlButton*>(child)) return b;
        return nullptr;
    }
    static int buttonIndex(eng::Node* item) { return button(item) ? button(item)->getTag() : -100; }
    static eng::SpriteFrame* frame(const std::string& name) {
        return eng::SpriteFrameCache::instance().getSpriteFrameByName(name);
    }
    static eng::SpriteFrame* shown(eng::Node* parent, int tag) {
        auto* sprite = parent ? dynamic_cast<eng::Sprite*>(parent->getChildByTag(tag)) : nullptr;
        return sprite ? sprite->getSpriteFrame() : nullptr;
    }
    static std::string text(eng::Node* parent, int tag) {
        auto* label = parent ? dynamic_cast<eng::Label*>(parent->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<no label>";
    }
    static eng::Node* topInfo(PopupMonsterList* popup) { return popup->getMemberNode(L::mTopInfo); }
};

TEST_F(MonsterListPopup, RowsHoldThreeMonstersEachAndTheLastRowTheRemainder) {
    struct Case {
        int monsters;
        int rows;
        size_t lastRowItems;
    };
    // The shipped catalogue has 64 monsters: 21 full rows and one.
    for (const Case& c : {Case{64, 22, 1}, Case{10, 4, 1}, Case{9, 3, 3}, Case{2, 1, 2}}) {
        SCOPED_TRACE(c.monsters);
        if (c.monsters != 64) useMonsters(c.monsters);
        PopupMonsterList* popup = openList();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->getMonsters().size(), static_cast<size_t>(c.monsters));
        EXPECT_EQ(popup->getRowCount(), c.rows);
        GFTableView* table = popup->getTableView();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->getParent(), popup->getMemberNode(L::mTableViewDepth));
        EXPECT_EQ(table->getViewSize(), eng::Size(580, 575));
        EXPECT_EQ(table->getContainerSize().height, 165.0f * c.rows);

        table->setContentOffset(table->maxContainerOffset());  // the end of the list (filled top-down)
        stepFrames(1);
        eng::TableViewCell* last = table->cellAtIndex(c.rows - 1);
        ASSERT_NE(last, nullptr);
        std::vector<eng::Node*> row = items(last);
        ASSERT_EQ(row.size(), c.lastRowItems);
        for (size_t i = 0; i < row.size(); ++i) {
            const int index = (c.rows - 1) * 3 + static_cast<int>(i);
            EXPECT_EQ(row[i]->getPosition(), eng::Vec2((static_cast<float>(i) - 1) * 192.5f, -64.5f));
            EXPECT_EQ(buttonIndex(row[i]), index);
            EXPECT_EQ(text(row[i], L::itemNameTag), popup->getMonsters()[index].name);
        }
        popup->getAdapter()->hideDialog();
        stepFrames(1);
    }
}

TEST_F(MonsterListPopup, CellsScrolledOutAndBackShowTheirOwnRow) {
    PopupMonsterList* popup = openList();  // the shipped 64
    ASSERT_NE(popup, nullptr);
    GFTableView* table = popup->getTableView();
    ASSERT_NE(table, nullptr);
    auto checkVisibleRows = [&] {
        size_t seen = 0;
        for (unsigned r = 0; r < static_cast<unsigned>(popup->getRowCount()); ++r) {
            eng::TableViewCell* cell = table->cellAtIndex(r);
            if (!cell) continue;
            ++seen;
            std::vector<eng::Node*> row = items(cell);
            ASSERT_FALSE(row.empty());
            EXPECT_EQ(buttonIndex(row[0]), static_cast<int>(r) * 3) << "row " << r;
            EXPECT_EQ(text(row[0], L::itemNameTag), popup->getMonsters()[r * 3].name) << "row " << r;
        }
        EXPECT_GE(seen, 4u);
    };
    table->setContentOffset(eng::Vec2(0, table->minContainerOffset().y + 165 * 8));  // the middle
    stepFrames(1);
    checkVisibleRows();
    table->setContentOffset(table->maxContainerOffset());
    stepFrames(1);
    checkVisibleRows();
    table->setContentOffset(table->minContainerOffset());
    stepFrames(1);
    checkVisibleRows();
}

TEST_F(MonsterListPopup, PicturesBadgesAndAttributeIconsFollowTheMonster) {
    useMonsters({{"mon_05", "S", 1},
                 {"mon_sp_02", "A", 2},
                 {"mon_missing", "B", 3},
                 {"mon_40", "C", 0},
                 {"mon_41", "S", 7}});
    PopupMonsterList* popup = openList();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(frame("mon_05_B.png"), nullptr) << "the popup loads the monster sheets itself";
    eng::SpriteFrame* placeholder = frame("friendship_q.png");
    ASSERT_NE(placeholder, nullptr);

    struct Expect {
        const char* picture;  // null: the layout's placeholder stays
        const char* listGrade;
        const char* topGrade;
        const char* attribute;
    };
    const Expect expected[] = {
        {"mon_05_B.png", "mtype_Ss.png", "mtype_S.png", "monster_type_fire.png"},
        {"mon_sp_02_B.png", "mtype_As.png", "mtype_A.png", "monster_type_water.png"},
        {nullptr, "mtype_Bs.png", "mtype_B.png", "monster_type_ground.png"},
        {"mon_40_B.png", "mtype_Cs.png", "mtype_C.png", "monster_type_no.png"},
        {"mon_41_B.png", "mtype_Ss.png", "mtype_S.png", "monster_type_no.png"},
    };
    std::vector<eng::Node*> list = items(popup->getTableView()->cellAtIndex(0));
    std::vector<eng::Node*> second = items(popup->getTableView()->cellAtIndex(1));
    list.insert(list.end(), second.begin(), second.end());
    ASSERT_EQ(list.size(), 5u);
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE(popup->getMonsters()[m].uid);
        const Expect& e = expected[m];
        eng::SpriteFrame* picture = e.picture ? frame(e.picture) : placeholder;
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(shown(list[m], L::itemPictureTag), picture);
        EXPECT_TRUE(list[m]->getChildByTag(L::itemPictureTag)->isVisible());
        EXPECT_EQ(shown(list[m], L::itemGradeTag), frame(e.listGrade));
        EXPECT_EQ(shown(list[m], L::itemAttributeTag), frame(e.attribute));

        popup->refreshTopInfo(m);
        eng::Node* top = topInfo(popup);
        EXPECT_EQ(shown(top, L::topPictureTag), picture);
        EXPECT_EQ(shown(top, L::topGradeTag), frame(e.topGrade));
        EXPECT_EQ(shown(top, L::topAttributeTag), frame(e.attribute));
    }
    // The two badge families are different pictures.
    EXPECT_NE(frame("mtype_Ss.png"), frame("mtype_S.png"));

    // After a monster with a picture the missing one shows the placeholder again, not the other's picture.
    popup->refreshTopInfo(0);
    popup->refreshTopInfo(2);
    EXPECT_EQ(shown(topInfo(popup), L::topPictureTag), placeholder);
    EXPECT_EQ(text(topInfo(popup), L::topNameTag), "Name 2");
}

TEST_F(MonsterListPopup, TheTopPanelShowsTheFirstMonsterThenTheTappedOne) {
    useMonsters(10);
    PopupMonsterList* popup = openList();
    ASSERT_NE(popup, nullptr);
    eng::Node* top = topInfo(popup);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(popup->getTopIndex(), 0);
    EXPECT_EQ(text(top, L::topNicknameTag), "Nick 0");
    EXPECT_EQ(text(top, L::topNameTag), "Name 0");
    EXPECT_EQ(text(top, L::topDescTag), "Desc 0");

    // A real tap through the touch dispatcher on the middle item of the second row.
    std::vector<eng::Node*> row = items(popup->getTableView()->cellAtIndex(1));
    ASSERT_EQ(row.size(), 3u);
    tap(button(row[1]));
    EXPECT_EQ(popup->getTopIndex(), 4);
    EXPECT_EQ(text(top, L::topNicknameTag), "Nick 4");
    EXPECT_EQ(text(top, L::topNameTag), "Name 4");
    EXPECT_EQ(text(top, L::topDescTag), "Desc 4");
    EXPECT_EQ(shown(top, L::topPictureTag), frame("mon_05_B.png"));

    // The last row's single item, scrolled to the end of the list.
    popup->getTableView()->setContentOffset(popup->getTableView()->maxContainerOffset());
    stepFrames(1);
    std::vector<eng::Node*> last = items(popup->getTableView()->cellAtIndex(3));
    ASSERT_EQ(last.size(), 1u);
    tap(button(last[0]));
    EXPECT_EQ(popup->getTopIndex(), 9);
    EXPECT_EQ(text(top, L::topNameTag), "Name 9");

    // Out-of-range indices change nothing; the back key closes the list.
    popup->refreshTopInfo(10);
    popup->refreshTopInfo(-1);
    EXPECT_EQ(popup->getTopIndex(), 9);
    const size_t adapters = openAdapters();
    pressBack();
    EXPECT_EQ(openAdapters(), adapters - 1);
}

TEST_F(MonsterListPopup, AnEmptyCatalogueShowsAnEmptyListAndAnUntouchedPanel) {
    useMonsters(0);
    PopupMonsterList* popup = openList();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRowCount(), 0);
    EXPECT_EQ(popup->getTableView()->usedCellCount(), 0u);
    EXPECT_EQ(popup->getTopIndex(), -1);
    EXPECT_EQ(text(topInfo(popup), L::topNameTag), "");
}

TEST_F(MonsterListPopup, TheTodayMissionExplainsTheMission) {
    ASSERT_NE(StringTable::String("str_desc_mission"), "str_desc_mission") << "the text ships";
    auto* popup = open<PopupTodayMission>(layout_contract::today_mission::file);
    ASSERT_NE(popup, nullptr);
    auto* label =
        dynamic_cast<eng::Label*>(popup->getMemberNode(layout_contract::today_mission::mMissionDescLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), StringTable::String("str_desc_mission"));
    int result = -1;
    popup->setHandler([&](int r) { result = r; });
    stepFrames(15);
    tap(popup->getButton("mBtnOk"));
    EXPECT_EQ(result, DlgMessageBox::kResultOk);
}

}  // namespace
