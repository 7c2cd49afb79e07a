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
/// How wide a node shows in a row, unscaled: its content width, or for a left-aligned boxed label the
/// width of the text it shows now.
float shownWidth(eng::Node* node);
/// Places the left-anchored nodes of `row` one after another from the first one's x, `gap` points apart,
/// so figures of any width and units of any language read as one line; a left-aligned boxed label counts
/// as wide as the text it shows, not its box. Null entries are skipped.
void lineUp(std::initializer_list<eng::Node*> row, float gap);
/// Moves the children of `parent` sideways together so that what the visible ones show is centred on
/// the parent's origin (a left-aligned boxed label counting as wide as its text).
void centreRow(eng::Node* parent);

}  // namespace node_content
