#include "engine/layout/NodeLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/Node.h"

namespace eng {

using namespace layout_values;

Node* NodeLoader::createNode(const Value&, ReadContext&) {
    return Node::create();
}

bool NodeLoader::onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) {
    if (name == "tag") {
        int tag;
        if (!readInt(value, tag)) return ctx.badValue(name, "an integer");
        node->setTag(tag);
        return true;
    }
    if (name == "position") {
        Vec2 p;
        if (!readVec2(value, p)) return ctx.badValue(name, "[x, y]");
        node->setPosition(p);
        return true;
    }
    // Worked out once from the parent's present size, so a later resize of the parent does not
    // move the node. With a 480 x 320 parent, [50, 25] gives (240, 80). It sorts after "position"
    // in the same rank and so wins when both are given.
    if (name == "positionPercent") {
        Vec2 p;
        if (!readVec2(value, p)) return ctx.badValue(name, "[px, py]");
        Size parent = ctx.parentSize();
        node->setPosition(parent.width * p.x / 100.0f, parent.height * p.y / 100.0f);
        return true;
    }
    if (name == "anchor") {
        Vec2 a;
        if (!readVec2(value, a)) return ctx.badValue(name, "[ax, ay]");
        node->setAnchorPoint(a);
        return true;
    }
    if (name == "size") {
        Size s;
        if (!readSize(value, s)) return ctx.badValue(name, "[width, height]");
        node->setContentSize(s);
        return true;
    }
    // With a 480 x 320 parent, [100, 50] gives 480 x 160. It is applied after "size" and replaces
    // it.
    if (name == "sizePercent") {
        Vec2 p;
        if (!readVec2(value, p)) return ctx.badValue(name, "[pw, ph]");
        Size parent = ctx.parentSize();
        node->setContentSize(Size(parent.width * p.x / 100.0f, parent.height * p.y / 100.0f));
        return true;
    }
    if (name == "scale") {
        float sx, sy;
        if (!readScale(value, sx, sy)) return ctx.badValue(name, "a number or [sx, sy]");
        node->setScale(sx, sy);
        return true;
    }
    if (name == "rotation") {
        float r;
        if (!readFloat(value, r)) return ctx.badValue(name, "degrees");
        node->setRotation(r);
        return true;
    }
    // Out-of-range numbers are clamped, so 300 becomes 255; only a value that is not a number is a
    // fault.
    if (name == "opacity") {
        uint8_t o;
        if (!readByte(value, o)) return ctx.badValue(name, "0-255");
        node->setOpacity(o);
        return true;
    }
    if (name == "color") {
        Color3B c;
        if (!readColor3(value, c)) return ctx.badValue(name, "[r, g, b]");
        node->setColor(c);
        return true;
    }
    if (name == "visible") {
        bool v;
        if (!readBool(value, v)) return ctx.badValue(name, "true or false");
        node->setVisible(v);
        return true;
    }
    if (name == "z") {
        int z;
        if (!readInt(value, z)) return ctx.badValue(name, "an integer");
        node->setLocalZOrder(z);
        return true;
    }
    if (name == "ignoreAnchor") {
        bool v;
        if (!readBool(value, v)) return ctx.badValue(name, "true or false");
        node->setIgnoreAnchorPointForPosition(v);
        return true;
    }
    return false;
}

bool NodeLoader::onHandleCustomProperty(Node*, const std::string&, const Value&, ReadContext&) {
    return false;
}

// A sprite's "frame" (0), "anchor" (1) and "size" (2) are applied in that order, so the size from
// the layout comes last.
int NodeLoader::propertyRank(const std::string& name) const {
    return (name == "size" || name == "sizePercent") ? 2 : 1;
}

}  // namespace eng
