// The lobby's layouts name the words they show by string key: a system-font label whose text is a key
// ("str_...") shows that key's text in the chosen language once its screen fills it.
#pragma once

namespace eng {
class Node;
}

namespace lobby_texts {

/// Every label under `root` whose text begins with "str_" gets the string table's text of that key, and
/// keeps the key: called again (after a language change), it shows the key's text in the new language.
void showStringKeys(eng::Node* root);

}  // namespace lobby_texts
