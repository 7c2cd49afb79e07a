// The list of the replays on this device (GameReplayStore: the kept ones and the saved ones), newest
// first, kRows to a page, each row with its date, floor and score; a row opens it in the viewer. A replay
// that does not read, or was made on another version of the game, is listed with that note and opens the
// common message box instead of the viewer. Reached from the result popup and the options.
// Main thread only; the files are read when the popup opens.
#pragma once

#include <string>
#include <vector>

#include "Classes/frame/DlgMessageBox.h"

class PopupReplayList : public DlgMessageBox {
  public:
    static constexpr int kRows = 5;

    /// One row: the file, its caption, and why it cannot be shown ("" when it can).
    struct Row {
        std::string path;
        std::string caption;
        std::string whyKey;
    };

    static PopupReplayList* create();
    const char* className() const override { return "PopupReplayList"; }
    /// Opens the list over `parent`.
    static PopupReplayList* open(eng::Node* parent);

    void onEnter() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    /// Opens row `index` of the current page (0-based) in the viewer, or says why it cannot.
    void openRow(int index);
    void onBtnPrev(eng::Ref* sender);
    void onBtnNext(eng::Ref* sender);

    const std::vector<Row>& rows() const { return rows_; }
    int page() const { return page_; }

    /// The caption of a replay written at `writtenAt` (local time) that reached `floor` with `score`.
    static std::string caption(int64_t writtenAt, int64_t floor, int64_t score, bool saved);

  private:
    void load();
    void showPage();

    std::vector<Row> rows_;
    int page_ = 0;
};
