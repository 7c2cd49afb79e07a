#include "engine/layout/internal/ClippingLayerLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/ClippingLayer.h"

namespace eng {

Node* ClippingLayerLoader::createNode(const Value&, ReadContext&) {
    return ClippingLayer::create();
}

bool ClippingLayerLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                           ReadContext& ctx) {
    auto* layer = dynamic_cast<ClippingLayer*>(node);
    if (layer && name == "useBackgroundColor") {
        bool on;
        if (!layout_values::readBool(value, on)) return ctx.badValue(name, "true or false");
        layer->setUseBackgroundColor(on);
        return true;
    }
    return LayerColorLoader::onHandleProperty(node, name, value, ctx);
}

bool ClippingLayerLoader::onHandleCustomProperty(Node* node, const std::string& name, const Value& value,
                                                 ReadContext& ctx) {
    auto* layer = dynamic_cast<ClippingLayer*>(node);
    if (layer && name == "useBackgroundColor") {
        // Written by hand or by tools as a number or a bool: any true value turns it on.
        layer->setUseBackgroundColor(value.asBool());
        return true;
    }
    return LayerColorLoader::onHandleCustomProperty(node, name, value, ctx);
}

}  // namespace eng
