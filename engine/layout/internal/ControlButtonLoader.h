// "ControlButton": "frame" (normal background, a sprite-frame name shown as a scale-9 sprite),
// "frameHighlighted", "frameDisabled", "frameSelected", "title", "titleColor" [r, g, b], "fontName",
// "fontSize", "preferredSize" [w, h], "selector" (resolved on the target; fires on TouchUpInside),
// "enabled", "zoomOnTouchDown", and the layer keys (touchPriority...).
#pragma once

#include "engine/layout/LayerLoader.h"

namespace eng {

class ControlButtonLoader : public LayerLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
    int propertyRank(const std::string& name) const override;
};

}  // namespace eng
