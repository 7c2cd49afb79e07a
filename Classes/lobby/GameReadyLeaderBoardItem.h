// One item slot of the ready popup: the item's picture, text and price in gold or souls, or the count of
// free uses the player owns. A tap asks the handler to choose or drop the item and shows the outcome.
#pragma once

#include <functional>
#include <string>

#include "Classes/frame/GameObject.h"

namespace eng {
class Value;
}

class GameReadyLeaderBoardItemHandler;

class GameReadyLeaderBoardItem : public GameObject {
  public:
    /// Free uses above this show the same count picture.
    static constexpr int kMaxShownCount = 9;

    static GameReadyLeaderBoardItem* create();
    const char* className() const override { return "GameReadyLeaderBoardItem"; }

    /// Lifts the select button above the popup and shows the slot unselected.
    void onEnter() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    void setItemHandler(GameReadyLeaderBoardItemHandler* handler) { handler_ = handler; }
    /// Fills the slot from an item record; owned free uses make the item free and choose it at once.
    void setItemInfo(const eng::Value& itemRecord, int freeUses);
    /// An empty slot: its content is hidden.
    void hideItems();
    /// Asks the handler to flip the selection and shows the result.
    void onBtnSelect(eng::Ref* sender);

    bool isSelected() const { return selected_; }
    const std::string& getUid() const { return uid_; }
    const std::string& getPayType() const { return payType_; }
    int getPrice() const { return price_; }

  private:
    void showSelection();
    void setShown(const char* member, bool shown);

    bool selected_ = false;
    std::string uid_;
    std::string payType_;
    int price_ = 0;
    GameReadyLeaderBoardItemHandler* handler_ = nullptr;  // not owning: the popup holding the slot
};
