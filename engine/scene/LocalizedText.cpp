#include "engine/scene/LocalizedText.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace eng::localized_text {
namespace {

Lookup& installed() {
    static Lookup lookup;
    return lookup;
}

}  // namespace

void setLookup(Lookup lookup) {
    installed() = std::move(lookup);
}

std::string lookup(const std::string& key) {
    const Lookup& fn = installed();
    return fn ? fn(key) : key;
}

void refresh(Node* root) {
    if (!root) return;
    if (auto* label = dynamic_cast<Label*>(root)) {
        if (!label->getTextKey().empty()) label->setTextKey(label->getTextKey());
    } else if (auto* button = dynamic_cast<ControlButton*>(root)) {
        if (!button->getTitleKey().empty()) button->setTitleKey(button->getTitleKey());
    }
    for (Node* child : root->getChildren()) refresh(child);
}

}  // namespace eng::localized_text
