// What a layout node shows: the text of a label (system font or bitmap font) and the frame of a sprite.
// Screens fill the nodes their layouts name; a node of another kind, or none, is left alone.
#pragma once

#include <string>

namespace eng {
class Node;
}

namespace node_content {

/// Sets the text of a system-font or bitmap-font label.
void setText(eng::Node* node, const std::string& text);
/// The same for the child of `parent` with `tag`.
void setChildText(eng::Node* parent, int tag, const std::string& text);
/// Shows the cached frame `frame` on a sprite; false when the node is not a sprite or the frame is unknown.
bool setFrame(eng::Node* node, const std::string& frame);

}  // namespace node_content
