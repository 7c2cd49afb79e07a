// One row of the monster list: a 580 x 165 row node holding up to three monster items, each read from
// the item layout with the list popup as the target of its button.
#pragma once

#include "engine/scene/TableView.h"

class PopupMonsterList;

class MonsterListItemTableViewCell : public eng::TableViewCell {
  public:
    static constexpr float kWidth = 580;
    static constexpr float kHeight = 165;
    /// Items sit this far apart, the middle one on the row's origin, and this far below it.
    static constexpr float kItemSpacing = 192.5f;
    static constexpr float kItemY = -64.5f;
    static constexpr int kRowNodeTag = 1;
    static constexpr int kNoLine = -1;

    static MonsterListItemTableViewCell* create();
    const char* className() const override { return "MonsterListItemTableViewCell"; }

    /// Replaces the cell's row node with row `line` of the popup's monsters (monsters 3·line to
    /// 3·line + 2, those that exist). A cell asked again for the row it holds keeps it.
    void createItemWithLineAndTarget(int line, PopupMonsterList* target);

    /// The row this cell shows, or kNoLine.
    int getLine() const { return line_; }
    eng::Node* getRowNode() const { return getChildByTag(kRowNodeTag); }

  private:
    int line_ = kNoLine;
};
