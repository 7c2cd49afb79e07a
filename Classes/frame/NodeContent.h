// What a layout node shows: the text of a label (system font or bitmap font) and the frame of a sprite.
// Screens fill the nodes their layouts name; a node of another kind, or none, is left alone.
#pragma once

#include <initializer_list>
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
/// Places the left-anchored nodes of `row` one after another from the first one's x, `gap` points apart,
/// so figures of any width and units of any language read as one line. Null entries are skipped.
void lineUp(std::initializer_list<eng::Node*> row, float gap);

}  // namespace node_content
