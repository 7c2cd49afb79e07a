// "ScrollView": the layer keys and "viewSize" [w, h], "containerSize" [w, h], "direction" (horizontal,
// vertical, both), "bounce" (bool), "clipping" (bool). Children of the entry go into the container.
#pragma once

#include "engine/layout/LayerLoader.h"

namespace eng {

class ScrollViewLoader : public LayerLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
    int propertyRank(const std::string& name) const override;
    Node* childContainer(Node* node) override;
};

}  // namespace eng
