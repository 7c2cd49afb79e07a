#include "Classes/lobby/PopupReplayList.h"

#include <algorithm>
#include <ctime>

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/GameReplayStore.h"
#include "Classes/lobby/ReplayViewer.h"
#include "engine/io/FileUtils.h"
#include "protocol/GameReplay.h"

namespace L = layout_contract::replay_list;

namespace {

std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

PopupReplayList* PopupReplayList::create() {
    return eng::autoreleased(new PopupReplayList());
}

PopupReplayList* PopupReplayList::open(eng::Node* parent) {
    return dynamic_cast<PopupReplayList*>(DlgMessageBox::openOver(parent, L::file));
}

std::string PopupReplayList::caption(int64_t writtenAt, int64_t floor, int64_t score, bool saved) {
    const std::time_t at = static_cast<std::time_t>(writtenAt);
    std::tm local{};
    localtime_r(&at, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    const std::string floorText =
        replaceFirst(StringTable::String("str_replay_floor"), "%d", std::to_string(floor));
    const int shownScore = static_cast<int>(std::min<int64_t>(score, 2000000000));
    std::string text = std::string(date) + "   " + floorText + "   " + Utils::convertToMoney(shownScore);
    if (saved) text += "   " + StringTable::String("str_replay_saved_tag");
    return text;
}

void PopupReplayList::onEnter() {
    DlgMessageBox::onEnter();
    load();
    showPage();
}

void PopupReplayList::load() {
    rows_.clear();
    for (const GameReplayStore::Entry& entry : GameReplayStore::list()) {
        bool ok = false;
        const std::string bytes = eng::FileUtils::readFile(entry.path, &ok);
        Row row;
        row.path = entry.path;
        protocol::GameReplay replay;
        if (!ok || !ReplayViewer::check(bytes, &replay, &row.whyKey)) {
            if (row.whyKey.empty()) row.whyKey = "str_replay_unreadable";
            row.caption = caption(entry.writtenAt, 0, 0, entry.saved);
            row.caption = row.caption.substr(0, 16) + "   " + StringTable::String(row.whyKey);
        } else {
            row.caption = caption(entry.writtenAt, replay.figures.floor,
                                  replay.figures.score + replay.figures.bonusScore, entry.saved);
        }
        rows_.push_back(std::move(row));
    }
}

void PopupReplayList::showPage() {
    const int pages = std::max(1, static_cast<int>((rows_.size() + kRows - 1) / kRows));
    page_ = std::clamp(page_, 0, pages - 1);
    for (int i = 0; i < kRows; ++i) {
        const size_t index = static_cast<size_t>(page_ * kRows + i);
        const bool shown = index < rows_.size();
        if (eng::Node* button = getMemberNode(L::rowButton(i))) button->setVisible(shown);
        node_content::setText(getMemberNode(L::rowLabel(i)), shown ? rows_[index].caption : std::string());
    }
    node_content::setText(getMemberNode(L::mLblEmpty),
                          rows_.empty() ? StringTable::String("str_replay_none") : std::string());
    node_content::setText(getMemberNode(L::mLblPage),
                          std::to_string(page_ + 1) + " / " + std::to_string(pages));
}

std::function<void(eng::Ref*)> PopupReplayList::onResolveControlSelector(const std::string& selectorName) {
    for (int i = 0; i < kRows; ++i)
        if (selectorName == L::rowSelector(i)) return [this, i](eng::Ref*) { openRow(i); };
    if (selectorName == L::onBtnPrev) return [this](eng::Ref* sender) { onBtnPrev(sender); };
    if (selectorName == L::onBtnNext) return [this](eng::Ref* sender) { onBtnNext(sender); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupReplayList::openRow(int index) {
    const size_t at = static_cast<size_t>(page_ * kRows + index);
    if (index < 0 || index >= kRows || at >= rows_.size()) return;
    std::string whyKey = rows_[at].whyKey;
    if (whyKey.empty()) {
        bool ok = false;
        const std::string bytes = eng::FileUtils::readFile(rows_[at].path, &ok);
        if (ok && ReplayViewer::open(bytes, &whyKey)) return;
        if (whyKey.empty()) whyKey = "str_replay_unreadable";
    }
    DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String(whyKey), DlgCommonMsgBox::kOkOnly);
}

void PopupReplayList::onBtnPrev(eng::Ref*) {
    --page_;
    showPage();
}

void PopupReplayList::onBtnNext(eng::Ref*) {
    ++page_;
    showPage();
}
