/*
 * Shows the outcome of a fruit upgrade when the popup comes on stage. It reads the level the
 * player has now and takes the level below as the one before, so the new level must be in
 * MyUserInfo before the popup enters.
 */
#include "Classes/lobby/PopupPlantUpgradeInfo.h"

#include <cstdio>

#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/ShopTexts.h"
#include "Classes/server/MyUserInfo.h"

namespace L = layout_contract::upgrade_shop;

namespace {
constexpr const char* kDescKey = "str_desc_upgrade_weapon";
}

PopupPlantUpgradeInfo* PopupPlantUpgradeInfo::create() {
    return eng::autoreleased(new PopupPlantUpgradeInfo());
}

void PopupPlantUpgradeInfo::onEnter() {
    DlgMessageBox::onEnter();
    node_content::setText(getMemberNode(L::mLblResultTitle), StringTable::String("str_upgradeshop_upgraded"));
    node_content::setText(getMemberNode(L::mLblOk), StringTable::String("str_upgradeshop_ok"));
    // The nodes below are added as children, so a second entry without this check would stack
    // another shine and fruit on the first.
    if (filled_) return;
    filled_ = true;
    const int level = MyUserInfo::Inst()->getFruitLevel();
    const LevelTable* table = LevelTable::Inst();
    const int now = table->getDamage(level);
    const int before = table->getDamage(level - 1);
    const std::string& format = StringTable::String(kDescKey);
    // A lookup that hands back the key itself counts as a missing text, and the label stays
    // untouched. Damage 10 before and 14 now passes 10, 14 and 4.
    if (format != kDescKey)
        node_content::setText(getMemberNode(L::mDescLabel),
                              shop_texts::formatWithInts(format, {before, now, now - before}));

    eng::Node* plant = getMemberNode(L::mPlantNode);
    if (!plant) return;
    if (eng::Node* shine = Utils::readNodeFromLayout(L::fruitMovingFile, 0, 0)) plant->addChild(shine);
    char file[32];
    std::snprintf(file, sizeof file, L::fruitFileFormat, level);
    if (eng::Node* fruit = Utils::readNodeFromLayout(file, 0, 0)) plant->addChild(fruit);
}
