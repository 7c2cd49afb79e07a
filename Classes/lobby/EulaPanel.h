// A scrolling panel of plain text, one table row per line, inside its base panel "mBasePanel". The terms
// popup shows the terms of service and the privacy policy in two of them.
#pragma once

#include <string>
#include <vector>

#include "Classes/frame/GameObject.h"
#include "engine/scene/TableView.h"

/// The text of a panel and its lines, as the table asks for them.
class EulaDataSource : public eng::TableViewDataSource {
  public:
    static constexpr float kCellWidth = 530;
    // A row a little taller than the font's own line, so descenders (g, p, y) are not cut off.
    static constexpr float kCellHeight = 28;
    static constexpr float kFontSize = 20;
    /// The text keeps this far from the panel's left and right edges.
    static constexpr float kTextInset = 10;

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    const std::vector<std::string>& lines() const { return lines_; }

    eng::Size cellSizeForTable(eng::TableView*) override { return eng::Size(kCellWidth, kCellHeight); }
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView*) override {
        return static_cast<unsigned>(lines_.size());
    }

  private:
    std::string text_;
    std::vector<std::string> lines_;
};

class EulaPanel : public GameObject, public eng::TableViewDelegate {
  public:
    static EulaPanel* create();
    const char* className() const override { return "EulaPanel"; }

    /// Shows `text`, replacing what the panel showed.
    void setEula(const std::string& text);

    eng::TableView* getTableView() const { return table_; }
    const EulaDataSource& dataSource() const { return source_; }

  private:
    EulaDataSource source_;
    eng::TableView* table_ = nullptr;  // a child of the base panel
};
