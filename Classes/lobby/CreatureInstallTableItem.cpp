/*
 * Switches a collection tile between its empty place and an owned creature. Tiles are refilled as
 * the table reuses its cells, so setItem sets the visibility of both roots in either case and
 * relies on nothing from the previous creature.
 */
#include "Classes/lobby/CreatureInstallTableItem.h"

#include "Classes/data/InfoManager.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/lobby/CreatureFrames.h"

namespace L = layout_contract::creature_install;

CreatureInstallTableItem* CreatureInstallTableItem::create() {
    return eng::autoreleased(new CreatureInstallTableItem());
}

void CreatureInstallTableItem::setItem(const CreatureInfo& creature) {
    creatureId_ = creature.id;
    eng::Node* empty = getMemberNode(L::mEmptyRoot);
    eng::Node* filled = getMemberNode(L::mCharRoot);
    // Padding entries have no id and end here, before the catalogue is asked.
    if (creature.id.empty()) {
        if (filled) filled->setVisible(false);
        if (empty) empty->setVisible(true);
        return;
    }
    if (empty) empty->setVisible(false);
    if (filled) filled->setVisible(true);
    // Pictures and badges come from the catalogue, level and power from the owned record.
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(creature.id);
    node_content::setFrame(getMemberNode(L::mSprEffect), creature_frames::effectFrame(item.effect_type));
    node_content::setFrame(getMemberNode(L::mSprGrade), creature_frames::cardGradeFrame(item.grade));
    node_content::setFrame(getMemberNode(L::mSprChar), creature_frames::pictureFrame(item.shop_image));
    creature_frames::showLevel(getMemberNode(L::mLblLev), creature.level);
    // The cast drops the fraction: 36.8 shows as "36".
    node_content::setText(getMemberNode(L::mLblPower), std::to_string(static_cast<int>(creature.damage)));
}
