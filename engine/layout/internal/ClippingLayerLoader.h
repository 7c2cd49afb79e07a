// "ClippingLayer": the colour-layer keys and "useBackgroundColor" (bool), taken both as a key of the
// node and from its "properties" (where it stays with the layer rather than going to a receiver).
#pragma once

#include "engine/layout/internal/LayerColorLoader.h"

namespace eng {

class ClippingLayerLoader : public LayerColorLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
    bool onHandleCustomProperty(Node* node, const std::string& name, const Value& value,
                                ReadContext& ctx) override;
};

}  // namespace eng
