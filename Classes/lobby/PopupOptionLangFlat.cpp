#include "Classes/lobby/PopupOptionLangFlat.h"

#include <algorithm>

#include "Classes/data/StringTable.h"
#include "Classes/frame/GFTableView.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/LocalizedLabels.h"
#include "Classes/lobby/PopupOption.h"
#include "Classes/lobby/PopupOptionLangFlatItem.h"
#include "engine/input/Touch.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Director.h"

namespace L = layout_contract::option_lang;

namespace {
const std::vector<localized_labels::Entry>& texts() {
    static const std::vector<localized_labels::Entry> entries = {{"mLblTitle", "str_option_lang_title"},
                                                                 {"mLblOk", "str_option_ok"},
                                                                 {"mLblClose", "str_option_close"}};
    return entries;
}
}  // namespace

// Data source and cell ---------------------------------------------------------------------------------

OptionLangDataSource::OptionLangDataSource(PopupOptionLangFlat* list)
    : codes_(StringTable::Inst()->getSupportLangList()), list_(list) {}

eng::Size OptionLangDataSource::cellSizeForTable(eng::TableView*) {
    return eng::Size(kCellWidth, kCellHeight);
}

eng::TableViewCell* OptionLangDataSource::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<OptionLangTableViewCell*>(table->dequeueCell());
    if (!cell) cell = OptionLangTableViewCell::create();
    // The index is checked against the codes; beyond their end the cell is returned as it is.
    if (idx < codes_.size()) cell->showCode(list_, codes_[idx]);
    return cell;
}

unsigned OptionLangDataSource::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned>(codes_.size());
}

OptionLangTableViewCell* OptionLangTableViewCell::create() {
    return eng::autoreleased(new OptionLangTableViewCell());
}

void OptionLangTableViewCell::showCode(PopupOptionLangFlat* list, const std::string& code) {
    // The row is read from its layout once per cell and found again by its tag; a reused cell only
    // gets a new code.
    auto* row = dynamic_cast<PopupOptionLangFlatItem*>(getChildByTag(kRowTag));
    if (!row) {
        row = dynamic_cast<PopupOptionLangFlatItem*>(Utils::readNodeFromLayout(
            L::itemFile, OptionLangDataSource::kCellWidth / 2, OptionLangDataSource::kCellHeight / 2));
        // The cell stays empty if the layout gives no row, and the next call tries again.
        if (!row) return;
        row->setTag(kRowTag);
        addChild(row);
    }
    row->setItem(list, code);
}

// The list ----------------------------------------------------------------------------------------------

PopupOptionLangFlat* PopupOptionLangFlat::create() {
    return eng::autoreleased(new PopupOptionLangFlat());
}

PopupOptionLangFlat::~PopupOptionLangFlat() {
    // The list owns the data source. Deleting null does nothing, which covers a list whose table
    // was never built.
    delete dataSource_;
}

void PopupOptionLangFlat::onEnter() {
    PopupOptionLang::onEnter();  // selects the current language
    localized_labels::apply(members_, texts());
    // Registered before the list's buttons and rows take their priorities, so they stay ahead of it.
    eng::Director::instance().touchDispatcher().addTargetedDelegate(
        this, TouchPriorityManager::Inst()->getPriority(), true);
    touchRegistered_ = true;
    raiseButtons();
    if (table_) return;
    eng::Node* root = getMemberNode(L::mTableViewRoot);
    if (!root) return;
    dataSource_ = new OptionLangDataSource(this);
    table_ = GFTableView::fill(root, dataSource_, this, eng::ScrollView::Direction::Vertical,
                               TouchPriorityManager::Inst()->getPriority());
    // Nine languages do not fit the list's height: it opens scrolled so the selected one shows.
    const std::vector<std::string>& codes = dataSource_->codes();
    auto selected = std::find(codes.begin(), codes.end(), selected_);
    if (table_ && selected != codes.end()) {
        eng::Vec2 offset = table_->minContainerOffset();
        offset.y =
            std::min(table_->maxContainerOffset().y, offset.y + static_cast<float>(selected - codes.begin()) *
                                                                    OptionLangDataSource::kCellHeight);
        table_->setContentOffset(offset);
    }
}

void PopupOptionLangFlat::onExit() {
    // The flag avoids removing a delegate that was not added, and exists() keeps this from using a
    // director that is already gone.
    if (touchRegistered_ && eng::Director::exists())
        eng::Director::instance().touchDispatcher().removeDelegate(
            static_cast<eng::TargetedTouchDelegate*>(this));
    touchRegistered_ = false;
    PopupOptionLang::onExit();
}

// Claims a touch inside the list's own rectangle, edges included. The point is first turned into
// the list's coordinates: with a size of 300 by 200, (300, 0) is inside and (-1, 50) is not.
bool PopupOptionLangFlat::onTouchBegan(eng::Touch* touch) {
    if (!touch || !isVisible()) return false;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    const eng::Size& size = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

// Called on entry and again by the options popup after adding the list. Each call takes new
// priorities, so the second one passes the table built in between.
void PopupOptionLangFlat::raiseButtons() {
    for (const char* name : {L::mBtnClose, L::mBtnOk})
        if (auto* button = dynamic_cast<eng::ControlButton*>(getMemberNode(name)))
            button->setTouchPriority(TouchPriorityManager::Inst()->getPriority());
}

std::function<void(eng::Ref*)> PopupOptionLangFlat::onResolveControlSelector(
    const std::string& selectorName) {
    if (selectorName == "onBtnOk") return [this](eng::Ref* sender) { onBtnOk(sender); };
    if (selectorName == "onBtnClose") return [this](eng::Ref* sender) { onBtnClose(sender); };
    return PopupOptionLang::onResolveControlSelector(selectorName);
}

// Stores nothing in the settings: the choice counts only once OK hands it over.
void PopupOptionLangFlat::selectCode(const std::string& code) {
    selected_ = code;
    if (!table_) return;
    // Rows without a cell at the moment are skipped.
    for (unsigned i = 0; i < dataSource_->codes().size(); ++i)
        if (eng::TableViewCell* cell = table_->cellAtIndex(i))
            if (auto* row = dynamic_cast<PopupOptionLangFlatItem*>(
                    cell->getChildByTag(OptionLangTableViewCell::kRowTag)))
                row->updateSelect();
}

// selected_ is passed by reference although the list is removed during the call; setLang() works
// on its own copy.
void PopupOptionLangFlat::onBtnOk(eng::Ref*) {
    // The options popup removes the list: nothing of it may run after this call.
    if (option_) option_->setLang(selected_);
}

// The choice is dropped, and the stored language stays. Here too the list may be gone when the
// call returns.
void PopupOptionLangFlat::onBtnClose(eng::Ref*) {
    if (option_) option_->cancelLang();
}
