#include "Classes/lobby/LobbyTexts.h"

#include "Classes/data/StringTable.h"
#include "engine/scene/Label.h"

namespace lobby_texts {

void showStringKeys(eng::Node* root) {
    if (!root) return;
    if (auto* label = dynamic_cast<eng::Label*>(root)) {
        // The key is kept on the label, so that showing the keys again after a language change finds it.
        const std::string text = label->getString();
        if (text.compare(0, 4, "str_") == 0) label->setTextKey(text);
        if (!label->getTextKey().empty()) label->setString(StringTable::String(label->getTextKey()));
    }
    for (eng::Node* child : root->getChildren()) showStringKeys(child);
}

}  // namespace lobby_texts
