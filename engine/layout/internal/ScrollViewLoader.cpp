#include "engine/layout/internal/ScrollViewLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/ScrollView.h"

namespace eng {

Node* ScrollViewLoader::createNode(const Value&, ReadContext&) {
    return ScrollView::create();
}

bool ScrollViewLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                        ReadContext& ctx) {
    auto* view = dynamic_cast<ScrollView*>(node);
    if (!view) return LayerLoader::onHandleProperty(node, name, value, ctx);
    using namespace layout_values;
    Size s;
    bool on;
    if (name == "viewSize") {
        if (!readSize(value, s)) return ctx.badValue(name, "[width, height]");
        view->setViewSize(s);
        return true;
    }
    if (name == "containerSize") {
        if (!readSize(value, s)) return ctx.badValue(name, "[width, height]");
        view->setContainerSize(s);
        return true;
    }
    if (name == "direction") {
        const std::string& d = value.stringRef();
        if (d == "horizontal") {
            view->setDirection(ScrollView::Direction::Horizontal);
        } else if (d == "vertical") {
            view->setDirection(ScrollView::Direction::Vertical);
        } else if (d == "both") {
            view->setDirection(ScrollView::Direction::Both);
        } else {
            return ctx.badValue(name, "horizontal, vertical or both");
        }
        return true;
    }
    if (name == "bounce") {
        if (!readBool(value, on)) return ctx.badValue(name, "true or false");
        view->setBounceable(on);
        return true;
    }
    if (name == "clipping") {
        if (!readBool(value, on)) return ctx.badValue(name, "true or false");
        view->setClippingToBounds(on);
        return true;
    }
    return LayerLoader::onHandleProperty(node, name, value, ctx);
}

int ScrollViewLoader::propertyRank(const std::string& name) const {
    return name == "viewSize" ? 2 : LayerLoader::propertyRank(name);
}

Node* ScrollViewLoader::childContainer(Node* node) {
    auto* view = dynamic_cast<ScrollView*>(node);
    return view && view->getContainer() ? view->getContainer() : node;
}

}  // namespace eng
