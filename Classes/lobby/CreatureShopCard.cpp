/*
 * Fills a strip card with a creature's picture and badges, and remembers its id for the strip's
 * owner to read back.
 */
#include "Classes/lobby/CreatureShopCard.h"

#include "Classes/data/CatalogueRecords.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/lobby/CreatureFrames.h"

namespace L = layout_contract::creature_shop;

CreatureShopCard* CreatureShopCard::create() {
    return eng::autoreleased(new CreatureShopCard());
}

// Can be called repeatedly: the strip reuses a card for another creature when it goes round to the
// end.
void CreatureShopCard::setCard(const ShopCreatureItem& creature) {
    creatureId_ = creature.uid;
    node_content::setFrame(getMemberNode(L::mSprEffect), creature_frames::effectFrame(creature.effect_type));
    node_content::setFrame(getMemberNode(L::mSprChar), creature_frames::pictureFrame(creature.shop_image));
    node_content::setFrame(getMemberNode(L::mSprGrade), creature_frames::cardGradeFrame(creature.grade));
}
