#include "Classes/lobby/LobbyTexts.h"

#include "Classes/data/StringTable.h"
#include "engine/scene/Label.h"

namespace lobby_texts {

void showStringKeys(eng::Node* root) {
    if (!root) return;
    if (auto* label = dynamic_cast<eng::Label*>(root)) {
        const std::string text = label->getString();
        if (text.compare(0, 4, "str_") == 0) label->setString(StringTable::String(text));
    }
    for (eng::Node* child : root->getChildren()) showStringKeys(child);
}

}  // namespace lobby_texts
