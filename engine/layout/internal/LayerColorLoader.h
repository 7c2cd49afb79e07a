// "LayerColor": the layer keys; "color" also takes [r, g, b, a] (the alpha becomes the opacity).
#pragma once

#include "engine/layout/LayerLoader.h"

namespace eng {

class LayerColorLoader : public LayerLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
};

}  // namespace eng
