// The friend popup at the start of a game with the friendship item: it picks one friend at random among
// those with a creature to lend, shows the friend's picture and top creature, and closes with that
// friend's index in the same list (the game adds the creature). With no such friend it says so and
// closes with -1, and the game just starts.
#pragma once

#include <vector>

#include "Classes/frame/DlgMessageBox.h"

class AppUserInfo;

class PopupFriendShip : public DlgMessageBox {
  public:
    static constexpr int kNoFriend = -1;

    static PopupFriendShip* create();
    const char* className() const override { return "PopupFriendShip"; }

    /// The leaderboard without the player, reduced to friends whose top creature has an id.
    static std::vector<AppUserInfo*> candidates();
    /// The grade badge frame of a creature grade (1 C ... 4 S); "" for other grades.
    static const char* gradeFrame(int grade);

    void onEnter() override;
    /// Leaving cancels every pending picture download.
    void onExit() override;
    /// The back key confirms the friend shown, like the button (a 0 would name the first friend).
    void onBackBtnClicked() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnReturnFriendIndex(eng::Ref* sender);

    int getFriendIndex() const { return friendIndex_; }

  private:
    int friendIndex_ = kNoFriend;
};
