/*
 * Arranges the owned creatures into columns once, in the constructor, and then serves them to the
 * table as reusable cells that each hold one row node. The columns are copies, so a later change
 * to the owned list shows only through a new source. The popup pointer is just handed on to the
 * rows for their taps.
 */
#include "Classes/lobby/CreatureInstallDataSource.h"

#include <set>

#include "Classes/data/InfoManager.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureInstallTableItemRow.h"

namespace {
constexpr int kRowTag = 1;
}

// Filters first and pads afterwards, so dropped entries do not leave gaps: 4 valid creatures
// become 15 entries in 5 columns, and 16 become 18 entries in 6.
std::vector<CreatureInstallDataSource::Column> CreatureInstallDataSource::buildColumns(
    const std::vector<CreatureInfo>& owned) {
    std::vector<CreatureInfo> entries;
    std::set<std::string> seen;
    for (const CreatureInfo& creature : owned) {
        if (creature.id.empty() || InfoManager::Inst()->getCreatureItemById(creature.id).uid.empty())
            continue;
        if (seen.insert(creature.id).second) entries.push_back(creature);
    }
    while (entries.size() < static_cast<size_t>(kMinimumEntries)) entries.emplace_back();
    while (entries.size() % kPerColumn != 0) entries.emplace_back();
    std::vector<Column> columns(entries.size() / kPerColumn);
    // Entry 7 lands in column 2, place 1, counting from 0.
    for (size_t i = 0; i < entries.size(); ++i) columns[i / kPerColumn][i % kPerColumn] = entries[i];
    return columns;
}

CreatureInstallDataSource::CreatureInstallDataSource(PopupCreatureInstall* popup,
                                                     const std::vector<CreatureInfo>& owned)
    : popup_(popup), columns_(buildColumns(owned)) {}

eng::Size CreatureInstallDataSource::cellSizeForTable(eng::TableView*) {
    return eng::Size(kCellWidth, kCellHeight);
}

unsigned CreatureInstallDataSource::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned>(columns_.size());
}

eng::TableViewCell* CreatureInstallDataSource::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    eng::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = eng::TableViewCell::create();
    // A reused cell already carries its row under this tag. Without one, the cell is cleared
    // before a row is loaded.
    auto* row = dynamic_cast<CreatureInstallTableItemRow*>(cell->getChildByTag(kRowTag));
    if (!row) {
        cell->removeAllChildren();
        row = dynamic_cast<CreatureInstallTableItemRow*>(
            Utils::readNodeFromLayout(layout_contract::creature_install::rowFile, 0, 0));
        if (!row) return cell;
        row->setTag(kRowTag);
        cell->addChild(row);
    }
    // Done for reused cells as well, since they still hold the creatures of another column.
    if (idx < columns_.size()) row->setItems(popup_, columns_[idx]);
    return cell;
}
