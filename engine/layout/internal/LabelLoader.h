// "Label" (system font): "text", "fontName", "fontSize", "dimensions" [w, h], "hAlign" (left, center,
// right), "vAlign" (top, center, bottom); "color" is the text colour.
#pragma once

#include "engine/layout/NodeLoader.h"

namespace eng {

class LabelLoader : public NodeLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
};

}  // namespace eng
