/*
 * Fills the catalogue popup. Entering it copies the monster records, works out the row count and
 * builds a table that has the popup itself as data source and delegate. The table then asks back
 * for the cell size, the number of rows and the cells, and a cell is given its row number and the
 * popup. A tapped item returns through the selector lookup: its tag is an index into the copied
 * list, and the top panel is redrawn from that record.
 */
#include "Classes/lobby/PopupMonsterList.h"

#include <cstdio>

#include "Classes/data/InfoManager.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/MonsterListItemTableViewCell.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace L = layout_contract::monster_list;

namespace {

// `format` must hold exactly one %s. The buffer has room for 127 characters and the terminator;
// snprintf cuts a longer name short instead of writing past the end.
std::string formatFrame(const char* format, const std::string& value) {
    char name[128];
    std::snprintf(name, sizeof name, format, value.c_str());
    return name;
}

}  // namespace

const std::vector<std::string>& PopupMonsterList::monsterSheets() {
    static const std::vector<std::string> sheets = {"char/mon_BC_01_all_default.plist",
                                                    "char/mon_BC_02_all_default.plist",
                                                    "char/mon_BC_special_all_default.plist"};
    return sheets;
}

std::string PopupMonsterList::attributeFrame(int attribute) {
    switch (attribute) {
        case 1:
            return "monster_type_fire.png";
        case 2:
            return "monster_type_water.png";
        case 3:
            return "monster_type_ground.png";
        default:
            return "monster_type_no.png";
    }
}

// Grade "a" gives "mtype_as.png" here and "mtype_a.png" in topGradeFrame(): the extra s is the
// only difference between the two sizes.
std::string PopupMonsterList::listGradeFrame(const std::string& grade) {
    return formatFrame("mtype_%ss.png", grade);
}

std::string PopupMonsterList::topGradeFrame(const std::string& grade) {
    return formatFrame("mtype_%s.png", grade);
}

std::string PopupMonsterList::pictureFrame(const std::string& uid) {
    return formatFrame("%s_B.png", uid);
}

PopupMonsterList* PopupMonsterList::create() {
    return eng::autoreleased(new PopupMonsterList());
}

void PopupMonsterList::loadMonsterSheets() {
    // The title screen preloads them, but the list may be the first to show a picture after a cache purge.
    for (const std::string& sheet : monsterSheets())
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
}

void PopupMonsterList::onEnter() {
    DlgMessageBox::onEnter();
    if (table_) return;  // built once; a popup that leaves and comes back keeps its list
    loadMonsterSheets();
    monsters_.clear();
    // Null records are skipped, so a position in monsters_ can differ from the one in the source
    // list. Button tags and topIndex_ count in monsters_.
    for (const MonsterInfo* monster : InfoManager::Inst()->getMonsterInfoList())
        if (monster) monsters_.push_back(*monster);
    const int count = static_cast<int>(monsters_.size());
    // Rounds up so that a partly filled last row gets a cell: 7 monsters give 7 / 3 = 2 plus 1 for
    // the remainder, 6 give exactly 2, and an empty list gives 0.
    rowCount_ = count / kItemsPerRow + (count % kItemsPerRow ? 1 : 0);

    // Without this node table_ stays null, so the next onEnter() runs the setup again; the top
    // panel is filled either way.
    eng::Node* depth = memberAs<eng::Node>(members_, L::mTableViewDepth, __FILE__, __LINE__);
    if (depth) {
        table_ = GFTableView::create(this, eng::Size(kTableWidth, kTableHeight));
        table_->setDirection(eng::ScrollView::Direction::Vertical);
        table_->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
        table_->setDelegate(this);
        table_->setPosition(0, 0);
        // Level with the popup's own buttons, above its dimmed background.
        table_->setTouchPriority(TouchPriorityManager::Inst()->lastPriority());
        table_->setTouchEnabled(true);
        depth->addChild(table_);
        // Comes last because the table now asks this object for rows and cells, which need
        // monsters_ and rowCount_ filled.
        table_->reloadData();
    }
    // With an empty list index 0 is out of range, so the panel keeps its layout content and
    // topIndex_ stays -1.
    refreshTopInfo(0);
}

std::function<void(eng::Ref*)> PopupMonsterList::onResolveControlSelector(const std::string& selectorName) {
    // The lambda holds a bare `this`, so it must not be called once the popup is gone.
    if (selectorName == L::onBtnMonsterItem) return [this](eng::Ref* sender) { onBtnMonsterItem(sender); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupMonsterList::onBtnMonsterItem(eng::Ref* sender) {
    if (auto* button = dynamic_cast<eng::Node*>(sender)) refreshTopInfo(button->getTag());
}

void PopupMonsterList::refreshTopInfo(int index) {
    if (index < 0 || index >= static_cast<int>(monsters_.size())) return;
    // Set before the panel is looked up, so getTopIndex() follows the tap even when the layout has
    // no top panel.
    topIndex_ = index;
    eng::Node* top = memberAs<eng::Node>(members_, L::mTopInfo, __FILE__, __LINE__);
    if (!top) return;
    const MonsterInfo& monster = monsters_[index];
    node_content::setChildText(top, L::topNicknameTag, monster.nickname);
    node_content::setChildText(top, L::topNameTag, monster.name);
    node_content::setChildText(top, L::topDescTag, monster.desc);
    if (auto* picture = dynamic_cast<eng::Sprite*>(top->getChildByTag(L::topPictureTag))) {
        // Taken once, before the first picture replaces it; taken later it would be some monster's
        // picture.
        if (!topPlaceholder_) topPlaceholder_ = picture->getSpriteFrame();
        if (node_content::setFrame(picture, pictureFrame(monster.uid))) {
            picture->setVisible(true);
        } else if (topPlaceholder_) {
            picture->setSpriteFrame(topPlaceholder_.get());
        }
    }
    node_content::setFrame(top->getChildByTag(L::topAttributeTag), attributeFrame(monster.attribute));
    node_content::setFrame(top->getChildByTag(L::topGradeTag), topGradeFrame(monster.grade));
}

eng::Size PopupMonsterList::cellSizeForTable(eng::TableView*) {
    return eng::Size(MonsterListItemTableViewCell::kWidth, MonsterListItemTableViewCell::kHeight);
}

eng::TableViewCell* PopupMonsterList::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    // A reused cell still shows another row, so it is filled again below just like a new one.
    auto* cell = dynamic_cast<MonsterListItemTableViewCell*>(table->dequeueCell());
    if (!cell) cell = MonsterListItemTableViewCell::create();
    cell->createItemWithLineAndTarget(static_cast<int>(idx), this);
    return cell;
}

unsigned PopupMonsterList::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned>(rowCount_);
}
