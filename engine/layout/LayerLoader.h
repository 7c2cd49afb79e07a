// "Layer": the common keys plus touchEnabled (bool), touchPriority (int), swallowsTouches (bool) and
// keypadEnabled (bool). A layer's position names its lower-left corner unless "ignoreAnchor" is false.
#pragma once

#include "engine/layout/NodeLoader.h"

namespace eng {

class LayerLoader : public NodeLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
};

}  // namespace eng
