// Texts that layouts name by string key. The engine keeps no string table: the game installs one lookup,
// and every label or button title that carries a key asks it when the key is set and again at refresh(),
// so a screen shows another language without being rebuilt. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace eng {

class Node;

namespace localized_text {

using Lookup = std::function<std::string(const std::string& key)>;

/// Installs the lookup; null makes every key show as itself.
void setLookup(Lookup lookup);
/// The text of `key` through the installed lookup, or the key itself when there is none.
std::string lookup(const std::string& key);
/// Fills every keyed label and button title under `root` (root included) from the lookup again.
void refresh(Node* root);

}  // namespace localized_text
}  // namespace eng
