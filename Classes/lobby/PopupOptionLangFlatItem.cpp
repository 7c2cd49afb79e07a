/*
 * Fills one row of the language list and passes a press on its button back to the list. The row
 * keeps no selected flag: it compares its own code with the list's selection, so updateSelect has
 * to run again on the rows shown whenever that selection moves.
 */
#include "Classes/lobby/PopupOptionLangFlatItem.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/lobby/PopupOptionLangFlat.h"

namespace L = layout_contract::option_lang;

PopupOptionLangFlatItem* PopupOptionLangFlatItem::create() {
    return eng::autoreleased(new PopupOptionLangFlatItem());
}

void PopupOptionLangFlatItem::setItem(PopupOptionLangFlat* list, const std::string& code) {
    list_ = list;
    code_ = code;
    const auto& names = StringTable::Inst()->getSupportLangMap();
    auto it = names.find(code);
    // A code that the language map does not know is shown as it is, so the row still has a label.
    node_content::setText(getMemberNode(L::mLblLang), it != names.end() ? it->second : code);
    updateSelect();
}

void PopupOptionLangFlatItem::updateSelect() {
    if (eng::Node* panel = getMemberNode(L::mSelectPanel))
        panel->setVisible(list_ && list_->getSelected() == code_);
}

std::function<void(eng::Ref*)> PopupOptionLangFlatItem::onResolveControlSelector(
    const std::string& selectorName) {
    if (selectorName == L::onBtnSelect) return [this](eng::Ref* sender) { onBtnSelect(sender); };
    return GameObject::onResolveControlSelector(selectorName);
}

void PopupOptionLangFlatItem::onBtnSelect(eng::Ref*) {
    if (list_) list_->selectCode(code_);
}
