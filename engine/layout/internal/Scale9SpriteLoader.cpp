#include "engine/layout/internal/Scale9SpriteLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {

Node* Scale9SpriteLoader::createNode(const Value&, ReadContext&) {
    return Scale9Sprite::create();
}

bool Scale9SpriteLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                          ReadContext& ctx) {
    if (auto* nine = dynamic_cast<Scale9Sprite*>(node)) {
        if (name == "frame") {
            if (!value.isString()) return ctx.badValue(name, "a sprite frame name");
            nine->setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(value.stringRef()));
            return true;
        }
        if (name == "capInsets") {
            Rect r;
            if (!layout_values::readRect(value, r)) return ctx.badValue(name, "[x, y, width, height]");
            nine->setCapInsets(r);
            return true;
        }
        if (name == "preferredSize") {
            Size s;
            if (!layout_values::readSize(value, s)) return ctx.badValue(name, "[width, height]");
            nine->setPreferredSize(s);
            return true;
        }
    }
    return NodeLoader::onHandleProperty(node, name, value, ctx);
}

int Scale9SpriteLoader::propertyRank(const std::string& name) const {
    if (name == "frame") return 0;
    if (name == "preferredSize") return 2;
    return NodeLoader::propertyRank(name);
}

}  // namespace eng
