// "Scale9Sprite": "frame" (a sprite-frame name), "capInsets" [x, y, w, h] (pixels of the frame from its
// top-left), "preferredSize" [w, h] (the size drawn; "size" does the same).
#pragma once

#include "engine/layout/NodeLoader.h"

namespace eng {

class Scale9SpriteLoader : public NodeLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
    int propertyRank(const std::string& name) const override;
};

}  // namespace eng
