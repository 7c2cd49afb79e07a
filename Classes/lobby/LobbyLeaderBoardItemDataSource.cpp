/*
 * Feeds the leaderboard table from a list ranked once, at construction; the lobby has to be set
 * before the table asks for cells, as each row receives it when built.
 */
#include "Classes/lobby/LobbyLeaderBoardItemDataSource.h"

#include "Classes/data/InfoManager.h"
#include "Classes/lobby/LobbyLeaderBoardItemTableViewCell.h"

LobbyLeaderBoardItemDataSource::LobbyLeaderBoardItemDataSource()
    : users_(InfoManager::Inst()->makeSortedAppUserInfoList()) {}

eng::Size LobbyLeaderBoardItemDataSource::cellSizeForTable(eng::TableView*) {
    return eng::Size(LobbyLeaderBoardItemTableViewCell::kWidth, LobbyLeaderBoardItemTableViewCell::kHeight);
}

eng::TableViewCell* LobbyLeaderBoardItemDataSource::tableCellAtIndex(eng::TableView*, unsigned idx) {
    auto* cell = LobbyLeaderBoardItemTableViewCell::create();
    // An index past the list yields an empty cell rather than null.
    if (idx < users_.size()) cell->createItemWithData(lobby_, users_[idx]);
    return cell;
}

unsigned LobbyLeaderBoardItemDataSource::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned>(users_.size());
}
