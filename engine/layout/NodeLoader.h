// Creates the nodes of one layout class and applies that class's keys. Loaders extend the loader of
// their node's base class and fall back to it for keys they do not know, down to this one, which
// handles the keys every node has. Game classes register a loader that creates their own node and
// reuses an engine loader for the keys (see FactoryNodeLoader.h).
//
// Common keys (NodeLoader): tag (int), position [x, y] (points), positionPercent [px, py] (percent of the
// parent's content size; the design size for a layout root), anchor [ax, ay], size [w, h], sizePercent
// [pw, ph], scale (number or [sx, sy]), rotation (degrees, clockwise), opacity (0-255), color [r, g, b],
// visible (bool), z (int), ignoreAnchor (bool: the position names the lower-left corner).
// "class", "name", "children", "properties" and "tracks" belong to the reader.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace eng {

class Node;
class ReadContext;

class NodeLoader : public Ref {
  public:
    NodeLoader() = default;

    /// A new node for the layout entry `description` (autoreleased, like T::create()); null when it cannot
    /// be made (report why through ctx.badValue, or the reader logs a generic fault).
    virtual Node* createNode(const Value& description, ReadContext& ctx);

    /// Applies one key to `node`. Answers whether the key is known. A known key with a value of the wrong
    /// shape is answered with `return ctx.badValue(name, "what was expected")`: the node is then skipped.
    virtual bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx);

    /// A member of the node's "properties" that the class consumes itself; answer true to keep it from the
    /// custom-property receivers. None by default.
    virtual bool onHandleCustomProperty(Node* node, const std::string& name, const Value& value,
                                        ReadContext& ctx);

    /// Keys are applied by ascending rank, then by name: 0 for keys that give the node its content (a
    /// frame), 1 for most, 2 for the sizes that must win over a content's own size.
    virtual int propertyRank(const std::string& name) const;

    /// The node a layout entry's "children" are added to (the node itself; a scroll view's container).
    virtual Node* childContainer(Node* node) { return node; }
};

}  // namespace eng
