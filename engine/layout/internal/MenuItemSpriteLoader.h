// "MenuItemSprite": the menu-item keys and "normalFrame", "selectedFrame", "disabledFrame" (each a
// sprite-frame name, else an image file, shown as a sprite for that state).
#pragma once

#include "engine/layout/internal/MenuItemLoader.h"

namespace eng {

class MenuItemSpriteLoader : public MenuItemLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
    int propertyRank(const std::string& name) const override;
};

}  // namespace eng
