#include "engine/layout/internal/LabelLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/Label.h"

namespace eng {

Node* LabelLoader::createNode(const Value&, ReadContext&) {
    return Label::create();
}

bool LabelLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                   ReadContext& ctx) {
    if (auto* label = dynamic_cast<Label*>(node)) {
        if (name == "text") {
            if (!value.isString()) return ctx.badValue(name, "a string");
            label->setString(value.stringRef());
            return true;
        }
        if (name == "textKey") {
            if (!value.isString()) return ctx.badValue(name, "a string key");
            label->setTextKey(value.stringRef());
            return true;
        }
        if (name == "fontName") {
            if (!value.isString()) return ctx.badValue(name, "a font name");
            label->setFontName(value.stringRef());
            return true;
        }
        if (name == "fontSize") {
            float size;
            if (!layout_values::readFloat(value, size) || size <= 0)
                return ctx.badValue(name, "a positive number");
            label->setFontSize(size);
            return true;
        }
        if (name == "dimensions") {
            Size d;
            if (!layout_values::readSize(value, d)) return ctx.badValue(name, "[width, height]");
            label->setDimensions(d);
            return true;
        }
        if (name == "hAlign") {
            const std::string& s = value.stringRef();
            if (s == "left") {
                label->setHorizontalAlignment(TextAlign::Left);
            } else if (s == "center") {
                label->setHorizontalAlignment(TextAlign::Center);
            } else if (s == "right") {
                label->setHorizontalAlignment(TextAlign::Right);
            } else {
                return ctx.badValue(name, "left, center or right");
            }
            return true;
        }
        if (name == "vAlign") {
            const std::string& s = value.stringRef();
            if (s == "top") {
                label->setVerticalAlignment(TextVAlign::Top);
            } else if (s == "center") {
                label->setVerticalAlignment(TextVAlign::Center);
            } else if (s == "bottom") {
                label->setVerticalAlignment(TextVAlign::Bottom);
            } else {
                return ctx.badValue(name, "top, center or bottom");
            }
            return true;
        }
    }
    return NodeLoader::onHandleProperty(node, name, value, ctx);
}

}  // namespace eng
