#include "engine/layout/internal/SpriteLoader.h"

#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/Sprite.h"

namespace eng {

Node* SpriteLoader::createNode(const Value&, ReadContext&) {
    return Sprite::create();
}

bool SpriteLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                    ReadContext& ctx) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        bool on;
        if (name == "frame") {
            if (!value.isString()) return ctx.badValue(name, "a sprite frame name");
            sprite->setDisplayFrame(value.stringRef());
            return true;
        }
        if (name == "flipX") {
            if (!layout_values::readBool(value, on)) return ctx.badValue(name, "true or false");
            sprite->setFlipX(on);
            return true;
        }
        if (name == "flipY") {
            if (!layout_values::readBool(value, on)) return ctx.badValue(name, "true or false");
            sprite->setFlipY(on);
            return true;
        }
    }
    return NodeLoader::onHandleProperty(node, name, value, ctx);
}

int SpriteLoader::propertyRank(const std::string& name) const {
    return name == "frame" ? 0 : NodeLoader::propertyRank(name);
}

}  // namespace eng
