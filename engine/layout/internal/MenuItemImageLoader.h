// "MenuItemImage": the same keys as "MenuItemSprite".
#pragma once

#include "engine/layout/internal/MenuItemSpriteLoader.h"

namespace eng {

class MenuItemImageLoader : public MenuItemSpriteLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
};

}  // namespace eng
