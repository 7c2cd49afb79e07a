// The language list that opens inside the options popup: one row per language the game offers, the
// selected one marked; OK hands the selection to the options popup, close drops it.
#pragma once

#include <string>
#include <vector>

#include "Classes/lobby/PopupOptionLang.h"
#include "engine/scene/TableView.h"

class GFTableView;
class PopupOption;
class PopupOptionLangFlat;

/// The supported language codes, copied when made.
class OptionLangDataSource : public eng::TableViewDataSource {
  public:
    static constexpr float kCellWidth = 130;
    static constexpr float kCellHeight = 35;

    explicit OptionLangDataSource(PopupOptionLangFlat* list);
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;
    const std::vector<std::string>& codes() const { return codes_; }

  private:
    std::vector<std::string> codes_;
    PopupOptionLangFlat* list_;  // not owning: the list owns the data source
};

/// One row: the row layout, read on first use.
class OptionLangTableViewCell : public eng::TableViewCell {
  public:
    static constexpr int kRowTag = 1;
    static OptionLangTableViewCell* create();
    const char* className() const override { return "OptionLangTableViewCell"; }
    void showCode(PopupOptionLangFlat* list, const std::string& code);
};

class PopupOptionLangFlat : public PopupOptionLang, public eng::TableViewDelegate {
  public:
    static PopupOptionLangFlat* create();
    ~PopupOptionLangFlat() override;
    const char* className() const override { return "PopupOptionLangFlat"; }

    void setOption(PopupOption* option) { option_ = option; }
    /// Selects the current language, lifts its buttons above the options popup and builds the list.
    void onEnter() override;
    void onExit() override;
    /// A touch on the list stays with the list: the options popup's buttons under it do not hear it.
    bool onTouchBegan(eng::Touch* touch) override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnOk(eng::Ref* sender);
    void onBtnClose(eng::Ref* sender);

    /// A row was chosen: it becomes the selection and every row shown marks it.
    void selectCode(const std::string& code);
    /// Gives the list's own buttons a priority ahead of everything shown before.
    void raiseButtons();
    GFTableView* getTableView() const { return table_; }

  private:
    PopupOption* option_ = nullptr;  // not owning: the options popup is the list's parent
    GFTableView* table_ = nullptr;   // not owning: a child of "mTableViewRoot"
    OptionLangDataSource* dataSource_ = nullptr;
    bool touchRegistered_ = false;
};
