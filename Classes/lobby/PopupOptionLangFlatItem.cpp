#include "Classes/lobby/PopupOptionLangFlatItem.h"

#include "Classes/data/GameLanguage.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/lobby/PopupOptionLangFlat.h"
#include "engine/scene/Label.h"

namespace L = layout_contract::option_lang;

PopupOptionLangFlatItem* PopupOptionLangFlatItem::create() {
    return eng::autoreleased(new PopupOptionLangFlatItem());
}

void PopupOptionLangFlatItem::setItem(PopupOptionLangFlat* list, const std::string& code) {
    list_ = list;
    code_ = code;
    const auto& names = StringTable::Inst()->getSupportLangMap();
    auto it = names.find(code);
    showNameInItsOwnFace();
    node_content::setText(getMemberNode(L::mLblLang), it != names.end() ? it->second : code);
    updateSelect();
}

void PopupOptionLangFlatItem::onEnter() {
    GameObject::onEnter();  // sets every label to the game font
    showNameInItsOwnFace();
}

void PopupOptionLangFlatItem::showNameInItsOwnFace() {
    // Each name is written in its own language's face, which holds its letters whatever the player reads.
    if (auto* label = dynamic_cast<eng::Label*>(getMemberNode(L::mLblLang))) {
        const std::string own = eng::fontName(game_language::fontFace(code_));
        label->setFontName(own.empty() ? Constants::Define::FontName : own);
    }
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
