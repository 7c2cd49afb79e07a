// The chances of one creature-shop box: each grade's and each creature's chance, from the draw table the
// server draws with (creature_odds). When an account's first draw weighs differently, a second column
// shows its chances. Opened over the shop by the box's "Chances" button; main thread only.
#pragma once

#include "Classes/data/CatalogueRecords.h"
#include "Classes/frame/DlgMessageBox.h"

namespace eng {
class Label;
}

class PopupCreatureOdds : public DlgMessageBox {
  public:
    static constexpr float kRowHeight = 30;
    static constexpr float kTableWidth = 500;

    static PopupCreatureOdds* create();
    const char* className() const override { return "PopupCreatureOdds"; }

    /// Fills the popup with the box's chances (the rows are built anew).
    void setBox(const CreatureBuyItemInfo& box);

    /// The shown rows, top to bottom: name, chance, first-draw chance ("" without that column).
    struct Row {
        std::string name, chance, firstChance;
        bool grade = false;
    };
    const std::vector<Row>& getRows() const { return rows_; }

  private:
    void addRow(const Row& row, float y);

    std::vector<Row> rows_;
};
