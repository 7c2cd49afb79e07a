// A cell of the lobby's leaderboard: one row node read from the row layout, built on first use.
#pragma once

#include "engine/scene/TableView.h"

class AppUserInfo;
class LobbyLeaderBoardItem;
class LobbyMainLayer;

class LobbyLeaderBoardItemTableViewCell : public eng::TableViewCell {
  public:
    static constexpr float kWidth = 570;
    static constexpr float kHeight = 120;

    static LobbyLeaderBoardItemTableViewCell* create();
    const char* className() const override { return "LobbyLeaderBoardItemTableViewCell"; }

    /// Reads the row for `user` at the cell's centre, unless the cell has its row already.
    void createItemWithData(LobbyMainLayer* lobby, AppUserInfo* user);
    LobbyLeaderBoardItem* getItem() const { return item_; }

  private:
    LobbyLeaderBoardItem* item_ = nullptr;  // not owning: a child
};
