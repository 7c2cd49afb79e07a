// The monster catalogue: every monster of the game, three to a row in a scrolling list, with a detail
// panel at the top for the monster last tapped (the first one when the popup opens).
#pragma once

#include <string>
#include <vector>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/frame/DlgMessageBox.h"
#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TableView.h"

class GFTableView;

class PopupMonsterList : public DlgMessageBox,
                         public eng::TableViewDataSource,
                         public eng::TableViewDelegate {
  public:
    static constexpr int kItemsPerRow = 3;
    static constexpr float kTableWidth = 580;
    static constexpr float kTableHeight = 575;
    /// The sheets that hold the monsters' pictures; the popup loads them when they are not loaded yet.
    static const std::vector<std::string>& monsterSheets();

    /// The attribute icon: 1 fire, 2 water, 3 ground, anything else none.
    static std::string attributeFrame(int attribute);
    /// The grade badges: the small one of the list items and the large one of the top panel.
    static std::string listGradeFrame(const std::string& grade);
    static std::string topGradeFrame(const std::string& grade);
    /// The monster's picture frame, named after its uid.
    static std::string pictureFrame(const std::string& uid);

    static PopupMonsterList* create();
    const char* className() const override { return "PopupMonsterList"; }

    /// Copies the monster list, builds the table under "mTableViewDepth" and shows monster 0 on top.
    void onEnter() override;

    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    /// An item's button: its tag is the index of its monster.
    void onBtnMonsterItem(eng::Ref* sender);
    /// Shows monster `index` in the top panel "mTopInfo"; an index outside the list changes nothing. A
    /// monster without a picture shows the layout's placeholder, not the picture of the one before.
    void refreshTopInfo(int index);

    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;

    /// The popup's own copy of the catalogue, taken when it opened.
    const std::vector<MonsterInfo>& getMonsters() const { return monsters_; }
    int getRowCount() const { return rowCount_; }
    /// The monster shown in the top panel (-1 before the first).
    int getTopIndex() const { return topIndex_; }
    GFTableView* getTableView() const { return table_; }

  private:
    static void loadMonsterSheets();

    std::vector<MonsterInfo> monsters_;
    int rowCount_ = 0;
    int topIndex_ = -1;
    GFTableView* table_ = nullptr;                  // not owning: a child of "mTableViewDepth"
    eng::RefPtr<eng::SpriteFrame> topPlaceholder_;  // the top picture as the layout drew it
};
