#include "engine/layout/internal/EditBoxLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {

Node* EditBoxLoader::createNode(const Value&, ReadContext&) {
    return EditBox::create(Size(200, 40));
}

bool EditBoxLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                     ReadContext& ctx) {
    auto* box = dynamic_cast<EditBox*>(node);
    if (!box) return LayerLoader::onHandleProperty(node, name, value, ctx);
    using namespace layout_values;
    Color3B c;
    if (name == "text" || name == "placeholder" || name == "fontName" || name == "frame") {
        if (!value.isString()) return ctx.badValue(name, "a string");
        const std::string& s = value.stringRef();
        if (name == "text") {
            box->setText(s);
        } else if (name == "placeholder") {
            box->setPlaceholder(s);
        } else if (name == "fontName") {
            box->setFontName(s);
        } else {
            box->setBackground(
                Scale9Sprite::createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(s)));
        }
        return true;
    }
    if (name == "fontSize") {
        float size;
        if (!readFloat(value, size) || size <= 0) return ctx.badValue(name, "a positive number");
        box->setFontSize(size);
        return true;
    }
    if (name == "fontColor") {
        if (!readColor3(value, c)) return ctx.badValue(name, "[r, g, b]");
        box->setFontColor(c);
        return true;
    }
    if (name == "placeholderFontColor") {
        if (!readColor3(value, c)) return ctx.badValue(name, "[r, g, b]");
        box->setPlaceholderFontColor(c);
        return true;
    }
    if (name == "maxLength") {
        int n;
        if (!readInt(value, n)) return ctx.badValue(name, "an integer");
        box->setMaxLength(n);
        return true;
    }
    if (name == "password") {
        bool on;
        if (!readBool(value, on)) return ctx.badValue(name, "true or false");
        if (on) box->setInputFlag(EditBox::InputFlag::Password);
        return true;
    }
    return LayerLoader::onHandleProperty(node, name, value, ctx);
}

int EditBoxLoader::propertyRank(const std::string& name) const {
    // The text is cut to the maximum length, so the limit comes first.
    if (name == "frame" || name == "maxLength") return 0;
    return LayerLoader::propertyRank(name);
}

}  // namespace eng
