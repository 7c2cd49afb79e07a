#include "engine/layout/LayerLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/Layer.h"

namespace eng {

using namespace layout_values;

Node* LayerLoader::createNode(const Value&, ReadContext&) {
    return Layer::create();
}

bool LayerLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                   ReadContext& ctx) {
    auto* layer = dynamic_cast<Layer*>(node);
    if (layer) {
        // Both variables stay unset until a read succeeds, so each branch must return on a failed
        // read before using them.
        bool on;
        int priority;
        if (name == "touchEnabled") {
            if (!readBool(value, on)) return ctx.badValue(name, "true or false");
            layer->setTouchEnabled(on);
            return true;
        }
        if (name == "touchPriority") {
            if (!readInt(value, priority)) return ctx.badValue(name, "an integer");
            layer->setTouchPriority(priority);
            return true;
        }
        if (name == "swallowsTouches") {
            if (!readBool(value, on)) return ctx.badValue(name, "true or false");
            layer->setSwallowsTouches(on);
            return true;
        }
        if (name == "keypadEnabled") {
            if (!readBool(value, on)) return ctx.badValue(name, "true or false");
            layer->setKeypadEnabled(on);
            return true;
        }
    }
    // Reached for unknown keys and also for the touch keys when the node isn't a Layer.
    return NodeLoader::onHandleProperty(node, name, value, ctx);
}

}  // namespace eng
