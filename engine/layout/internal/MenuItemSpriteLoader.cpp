#include "engine/layout/internal/MenuItemSpriteLoader.h"

#include "engine/layout/internal/ReadContext.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {
namespace {

Sprite* spriteNamed(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::instance().findSpriteFrame(name))
        return Sprite::createWithSpriteFrame(frame);
    return Sprite::create(name);
}

bool isFrameKey(const std::string& name) {
    return name == "normalFrame" || name == "selectedFrame" || name == "disabledFrame";
}

}  // namespace

Node* MenuItemSpriteLoader::createNode(const Value&, ReadContext&) {
    return autoreleased(new MenuItemSprite());
}

bool MenuItemSpriteLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                            ReadContext& ctx) {
    auto* item = dynamic_cast<MenuItemSprite*>(node);
    if (item && isFrameKey(name)) {
        if (!value.isString()) return ctx.badValue(name, "a sprite frame or image name");
        Sprite* image = value.stringRef().empty() ? nullptr : spriteNamed(value.stringRef());
        if (name == "normalFrame") {
            item->setNormalImage(image);
        } else if (name == "selectedFrame") {
            item->setSelectedImage(image);
        } else {
            item->setDisabledImage(image);
        }
        return true;
    }
    return MenuItemLoader::onHandleProperty(node, name, value, ctx);
}

int MenuItemSpriteLoader::propertyRank(const std::string& name) const {
    return isFrameKey(name) ? 0 : MenuItemLoader::propertyRank(name);
}

}  // namespace eng
