// "Menu": the layer keys and "enabled". Its item children are ordinary children of the entry.
#pragma once

#include "engine/layout/LayerLoader.h"

namespace eng {

class MenuLoader : public LayerLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
};

}  // namespace eng
