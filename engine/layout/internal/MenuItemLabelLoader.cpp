#include "engine/layout/internal/MenuItemLabelLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"

namespace eng {

Node* MenuItemLabelLoader::createNode(const Value&, ReadContext&) {
    return MenuItemLabel::create(Label::create());
}

bool MenuItemLabelLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                           ReadContext& ctx) {
    auto* item = dynamic_cast<MenuItemLabel*>(node);
    auto* label = item ? dynamic_cast<Label*>(item->getLabel()) : nullptr;
    if (!label) return MenuItemLoader::onHandleProperty(node, name, value, ctx);
    using namespace layout_values;
    if (name == "text") {
        if (!value.isString()) return ctx.badValue(name, "a string");
        item->setString(value.stringRef());
        return true;
    }
    if (name == "fontName") {
        if (!value.isString()) return ctx.badValue(name, "a font name");
        label->setFontName(value.stringRef());
        item->setString(label->getString());  // resizes the item to the label
        return true;
    }
    if (name == "fontSize") {
        float size;
        if (!readFloat(value, size) || size <= 0) return ctx.badValue(name, "a positive number");
        label->setFontSize(size);
        item->setString(label->getString());
        return true;
    }
    if (name == "disabledColor") {
        Color3B c;
        if (!readColor3(value, c)) return ctx.badValue(name, "[r, g, b]");
        item->setDisabledColor(c);
        return true;
    }
    if (name == "color") {
        Color3B c;
        if (!readColor3(value, c)) return ctx.badValue(name, "[r, g, b]");
        label->setColor(c);
        return true;
    }
    return MenuItemLoader::onHandleProperty(node, name, value, ctx);
}

}  // namespace eng
