// "MenuItemLabel": the menu-item keys and, for its system-font label, "text", "fontName", "fontSize",
// "disabledColor" [r, g, b]; "color" tints the label.
#pragma once

#include "engine/layout/internal/MenuItemLoader.h"

namespace eng {

class MenuItemLabelLoader : public MenuItemLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
};

}  // namespace eng
