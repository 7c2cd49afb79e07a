#include "engine/layout/internal/MenuLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/Menu.h"

namespace eng {

Node* MenuLoader::createNode(const Value&, ReadContext&) {
    return Menu::create();
}

bool MenuLoader::onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) {
    auto* menu = dynamic_cast<Menu*>(node);
    if (menu && name == "enabled") {
        bool on;
        if (!layout_values::readBool(value, on)) return ctx.badValue(name, "true or false");
        menu->setEnabled(on);
        return true;
    }
    return LayerLoader::onHandleProperty(node, name, value, ctx);
}

}  // namespace eng
