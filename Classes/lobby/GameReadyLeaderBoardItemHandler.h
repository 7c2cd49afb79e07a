// What an item slot of the ready popup asks its owner before it changes its selection.
#pragma once

#include <string>

class GameReadyLeaderBoardItemHandler {
  public:
    virtual ~GameReadyLeaderBoardItemHandler() = default;
    /// Whether the item `uid` may be chosen (`select`) or dropped, paid with `payType` at `price`.
    virtual bool onItemSelect(const std::string& uid, const std::string& payType, int price, bool select) = 0;
};
