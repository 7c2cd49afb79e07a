/*
 * Hands three creatures to the three tiles of a column and routes their button taps to the popup.
 * The row keeps its own copy of the creatures, so a tap looks up the id by position in what
 * setItems last stored.
 */
#include "Classes/lobby/CreatureInstallTableItemRow.h"

#include "Classes/lobby/CreatureInstallTableItem.h"
#include "Classes/lobby/PopupCreatureInstall.h"
#include "Classes/lobby/ShopSelectors.h"

namespace {
// Both formats are filled with a tile position, which ties a button to the tile and creature at
// the same index.
constexpr const char* kItemFormat = "mItem%d";
constexpr const char* kButtonFormat = "onBtnItem%d";
}  // namespace

CreatureInstallTableItemRow* CreatureInstallTableItemRow::create() {
    return eng::autoreleased(new CreatureInstallTableItemRow());
}

void CreatureInstallTableItemRow::setItems(PopupCreatureInstall* popup,
                                           const std::array<CreatureInfo, kItems>& creatures) {
    popup_ = popup;
    creatures_ = creatures;
    for (int i = 0; i < kItems; ++i) {
        auto* tile = dynamic_cast<CreatureInstallTableItem*>(
            getMemberNode(shop_selectors::memberName(kItemFormat, i)));
        if (tile) tile->setItem(creatures_[i]);
    }
}

std::function<void(eng::Ref*)> CreatureInstallTableItemRow::onResolveControlSelector(
    const std::string& selectorName) {
    // A negative position means the selector is not a tile button, and the base class gets to
    // resolve it.
    const int position = shop_selectors::itemPosition(selectorName, kButtonFormat, kItems);
    if (position >= 0) return [this, position](eng::Ref*) { onBtnItem(position); };
    return GameObject::onResolveControlSelector(selectorName);
}

void CreatureInstallTableItemRow::onBtnItem(int position) {
    // Before setItems there is no popup and a tap does nothing. A tap on an empty place passes on
    // an empty id.
    if (popup_ && position >= 0 && position < kItems) popup_->previewCreature(creatures_[position].id);
}
