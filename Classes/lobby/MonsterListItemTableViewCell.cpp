#include "Classes/lobby/MonsterListItemTableViewCell.h"

#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/PopupMonsterList.h"

namespace L = layout_contract::monster_list;

namespace {

/// Fills one item read from the item layout with `monster`, the `index`-th of the list.
void fillItem(eng::Node* item, const MonsterInfo& monster, int index) {
    // Every child is found before the button takes the monster's index as its tag, which may equal
    // another child's tag in a long catalogue.
    eng::Node* button = item->getChildByTag(L::itemButtonTag);
    eng::Node* name = item->getChildByTag(L::itemNameTag);
    eng::Node* picture = item->getChildByTag(L::itemPictureTag);
    eng::Node* attribute = item->getChildByTag(L::itemAttributeTag);
    eng::Node* grade = item->getChildByTag(L::itemGradeTag);
    if (button) button->setTag(index);
    node_content::setText(name, monster.name);
    // Without the picture's frame the layout's placeholder stays as it is.
    if (node_content::setFrame(picture, PopupMonsterList::pictureFrame(monster.uid)))
        picture->setVisible(true);
    node_content::setFrame(attribute, PopupMonsterList::attributeFrame(monster.attribute));
    node_content::setFrame(grade, PopupMonsterList::listGradeFrame(monster.grade));
}

}  // namespace

MonsterListItemTableViewCell* MonsterListItemTableViewCell::create() {
    return eng::autoreleased(new MonsterListItemTableViewCell());
}

void MonsterListItemTableViewCell::createItemWithLineAndTarget(int line, PopupMonsterList* target) {
    if (!target || (line == line_ && getRowNode())) return;
    if (eng::Node* old = getRowNode()) old->removeFromParent(true);
    line_ = line;
    setContentSize(eng::Size(kWidth, kHeight));

    auto* row = eng::Node::create();
    row->setContentSize(eng::Size(kWidth, kHeight));
    row->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    row->setPosition(kWidth / 2, kHeight / 2);
    row->setTag(kRowNodeTag);
    addChild(row);

    const std::vector<MonsterInfo>& monsters = target->getMonsters();
    for (int i = 0; i < PopupMonsterList::kItemsPerRow; ++i) {
        const int index = line * PopupMonsterList::kItemsPerRow + i;
        if (index < 0 || index >= static_cast<int>(monsters.size())) break;
        eng::Node* item = Utils::readNodeFromLayout(L::itemFile, (i - 1) * kItemSpacing, kItemY, target);
        if (!item) return;  // the reader has said why; the other items would fail the same way
        fillItem(item, monsters[index], index);
        row->addChild(item);
    }
}
