// "EditBox": the layer keys and "text", "placeholder", "fontName", "fontSize", "fontColor" [r, g, b],
// "placeholderFontColor" [r, g, b], "maxLength" (code points), "password" (bool), "frame" (a background
// sprite-frame name, shown as a scale-9 sprite). "size" is the box's size.
#pragma once

#include "engine/layout/LayerLoader.h"

namespace eng {

class EditBoxLoader : public LayerLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
    int propertyRank(const std::string& name) const override;
};

}  // namespace eng
