// The columns of the equipment screen's collection: the owned creatures in their list order, padded with
// empty places to at least 15 and to a multiple of 3, three to a column. Creatures the catalogue lacks and
// repeated ids are left out, so every tile can be drawn and tapped.
#pragma once

#include <array>
#include <vector>

#include "Classes/data/UserInfo.h"
#include "engine/scene/TableView.h"

class PopupCreatureInstall;

class CreatureInstallDataSource : public eng::TableViewDataSource {
  public:
    static constexpr int kPerColumn = 3;
    static constexpr int kMinimumEntries = 15;
    static constexpr float kCellWidth = 126;
    static constexpr float kCellHeight = 370;
    using Column = std::array<CreatureInfo, kPerColumn>;

    static std::vector<Column> buildColumns(const std::vector<CreatureInfo>& owned);

    CreatureInstallDataSource(PopupCreatureInstall* popup, const std::vector<CreatureInfo>& owned);

    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;

    const std::vector<Column>& getColumns() const { return columns_; }

  private:
    PopupCreatureInstall* popup_;  // not owning: the popup owns this source
    std::vector<Column> columns_;
};
