#include "engine/layout/internal/LayerColorLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/LayerColor.h"

namespace eng {

Node* LayerColorLoader::createNode(const Value& description, ReadContext&) {
    // A layer given an [r, g, b] colour and no opacity is meant to be seen: it starts opaque. Without a
    // colour it stays the transparent layer it is by default.
    const Value& color = description["color"];
    if (color.isArray() && color.size() == 3 && !description.has("opacity")) {
        return LayerColor::create(Color4B(0, 0, 0, 255));
    }
    return LayerColor::create();
}

bool LayerColorLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                        ReadContext& ctx) {
    if (name == "color" && value.isArray() && value.size() == 4) {
        Color4B c;
        if (!layout_values::readColor4(value, c)) return ctx.badValue(name, "[r, g, b] or [r, g, b, a]");
        node->setColor(c.rgb());
        node->setOpacity(c.a);
        return true;
    }
    return LayerLoader::onHandleProperty(node, name, value, ctx);
}

}  // namespace eng
