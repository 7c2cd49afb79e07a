// The keys of every menu item: "selector" (resolved on the target; called when the item is activated)
// and "enabled".
#pragma once

#include "engine/layout/NodeLoader.h"

namespace eng {

class MenuItemLoader : public NodeLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
};

}  // namespace eng
