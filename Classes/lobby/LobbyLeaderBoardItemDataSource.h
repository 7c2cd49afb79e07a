// The rows of the lobby's leaderboard: the players among the friends (and the player), ranked best
// first, as they stood when the data source was made. The lobby makes a new one whenever it rebuilds.
#pragma once

#include <vector>

#include "engine/scene/TableView.h"

class AppUserInfo;
class LobbyMainLayer;

class LobbyLeaderBoardItemDataSource : public eng::TableViewDataSource {
  public:
    /// Takes the ranked list now (and sets each record's rank).
    LobbyLeaderBoardItemDataSource();

    void setLobbyScene(LobbyMainLayer* lobby) { lobby_ = lobby; }

    eng::Size cellSizeForTable(eng::TableView* table) override;
    /// Always a new cell: rows keep their own countdown.
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;

    const std::vector<AppUserInfo*>& getUsers() const { return users_; }

  private:
    std::vector<AppUserInfo*> users_;  // not owning: InfoManager's records
    LobbyMainLayer* lobby_ = nullptr;  // not owning
};
