#include "engine/layout/internal/MenuItemLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/MenuItem.h"

namespace eng {

Node* MenuItemLoader::createNode(const Value&, ReadContext&) {
    return MenuItem::create();
}

bool MenuItemLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                      ReadContext& ctx) {
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        if (name == "selector") {
            if (!value.isString()) return ctx.badValue(name, "a selector name");
            if (value.stringRef().empty()) return true;
            item->setSelectorName(value.stringRef());
            if (std::function<void(Ref*)> fn = ctx.resolveSelector(value.stringRef())) item->setCallback(fn);
            return true;
        }
        if (name == "enabled") {
            bool on;
            if (!layout_values::readBool(value, on)) return ctx.badValue(name, "true or false");
            item->setEnabled(on);
            return true;
        }
    }
    return NodeLoader::onHandleProperty(node, name, value, ctx);
}

}  // namespace eng
