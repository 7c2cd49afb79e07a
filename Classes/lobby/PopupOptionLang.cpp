#include "Classes/lobby/PopupOptionLang.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/NodeContent.h"

namespace {
constexpr const char* kLblLang = "mLblLang";
}

PopupOptionLang* PopupOptionLang::create() {
    return eng::autoreleased(new PopupOptionLang());
}

std::string PopupOptionLang::currentLanguage() {
    const std::string code = StringTable::playerLanguage();
    return StringTable::Inst()->isSupportLanguage(code) ? code : "en";
}

void PopupOptionLang::onEnter() {
    GameObject::onEnter();
    checkLang();
}

void PopupOptionLang::checkLang() {
    selected_ = currentLanguage();
    updateLabel();
}

void PopupOptionLang::updateLabel() {
    const auto& names = StringTable::Inst()->getSupportLangMap();
    auto it = names.find(selected_);
    // An unknown code leaves the label's previous text standing.
    if (it != names.end()) node_content::setText(getMemberNode(kLblLang), it->second);
}
