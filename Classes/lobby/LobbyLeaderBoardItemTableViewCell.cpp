/*
 * Wraps one leaderboard row, loaded from its layout, in a table cell.
 */
#include "Classes/lobby/LobbyLeaderBoardItemTableViewCell.h"

#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/lobby/LobbyLeaderBoardItem.h"

LobbyLeaderBoardItemTableViewCell* LobbyLeaderBoardItemTableViewCell::create() {
    return eng::autoreleased(new LobbyLeaderBoardItemTableViewCell());
}

void LobbyLeaderBoardItemTableViewCell::createItemWithData(LobbyMainLayer* lobby, AppUserInfo* user) {
    if (item_ || !user) return;
    setContentSize(eng::Size(kWidth, kHeight));
    item_ = dynamic_cast<LobbyLeaderBoardItem*>(
        RegisterNodeLoader::Inst()->loadNodeFromLayout(layout_contract::lobby_leaderboard_item::file));
    if (!item_) return;  // the reader has said why
    item_->setPosition(kWidth / 2, kHeight / 2);
    // The row gets its user before addChild, because its onEnter starts the countdown updates only
    // if it already knows that the user is not the player.
    item_->setUserInfo(lobby, user);
    addChild(item_);
}
