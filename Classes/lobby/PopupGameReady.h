// The popup before every game: up to seven boosting items priced in gold or souls (or free while the
// player owns free uses), the balances left after the chosen items, the cookie panel and the shops. The
// start button eats a cookie: it plays the cookie animation, sends the item prices with "readyGame" and,
// once the server accepts, goes to the loading screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/frame/AnimateNum.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "Classes/lobby/GameReadyLeaderBoardItemHandler.h"
#include "engine/base/Ref.h"

class GameReadyLeaderBoardItem;

class PopupGameReady : public DlgMessageBox,
                       public GameReadyLeaderBoardItemHandler,
                       public KwGameMsgBoxHandler {
  public:
    /// Common message box tags: no friend for the friendship item, not enough gold, not enough souls.
    static constexpr int kNoFriendTag = 1;
    static constexpr int kNoGoldTag = 2;
    static constexpr int kNoSoulTag = 3;
    /// The item that borrows a friend's creature.
    static constexpr const char* kFriendItemUid = "Item_Uid05";
    /// Result codes of the shops opened from here that lead on to another shop.
    static constexpr int kResultNextShop = 2;
    static constexpr int kResultUpgradeShop = 3;

    static PopupGameReady* create();
    const char* className() const override { return "PopupGameReady"; }

    /// Empties the chosen items, builds the seven slots and shows the balances.
    void onEnter() override;
    void onExit() override;
    /// Advances the soul (and gold) counters.
    void update(float dt) override;

    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnStart(eng::Ref* sender);
    void onBtnShop(eng::Ref* sender);
    void onBtnInviteFriend(eng::Ref* sender);
    void onBtnGoldShop(eng::Ref* sender);
    void onBtnDiamondShop(eng::Ref* sender);
    void onBtnCookieShop(eng::Ref* sender);

    void onDlgShop(int code);
    void onDlgGoldShop(int code);
    void onDlgCookieShop(int code);

    bool onItemSelect(const std::string& uid, const std::string& payType, int price, bool select) override;
    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    int getSpentGold() const { return spentGold_; }
    int getSpentSoul() const { return spentSoul_; }
    bool isStartRequested() const { return startRequested_; }
    /// The slot `index` (0 to 6), or null.
    GameReadyLeaderBoardItem* getSlot(int index) const;
    const AnimateNum& soulCounter() const { return soulCount_; }

  private:
    void buildSlots();
    /// Opens `file` as a child of this popup with `handler` for its result; a missing file opens nothing.
    DlgMessageBox* openChild(const std::string& file, std::function<void(int)> handler = nullptr);
    void openUpgradeShop(const std::string& file);
    void showLobbyTop(bool shown);
    void showBalances(bool animate);

    int spentGold_ = 0;
    int spentSoul_ = 0;
    bool startRequested_ = false;
    bool loading_ = false;
    AnimateNum soulCount_;
    AnimateNum goldCount_;
    bool readyPending_ = false;                                 // a "readyGame" of this popup is on its way
    std::vector<eng::RefPtr<GameReadyLeaderBoardItem>> slots_;  // children of "mItemCellArea"
};
