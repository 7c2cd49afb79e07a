// A colour layer that draws its children only inside its own rectangle on screen: the bounding box of
// (0, 0, width, height) under its world transform, so its own and its ancestors' scales count. That
// rectangle is intersected with any clip already in force and the previous clip is restored after the
// children; when the two do not meet nothing is drawn. With children the layer's colour is drawn (between
// the children of negative and of non-negative z) only when useBackgroundColor is set; without children it
// draws its colour like any colour layer. Its own colour and opacity are the fill's alone; the children get
// the colour and opacity its ancestors cascade.
#pragma once

#include "engine/scene/LayerColor.h"

namespace eng {

/// Transparent by default; design-size unless a size is given.
class ClippingLayer : public LayerColor {
  public:
    static ClippingLayer* create(Color4B color = Color4B(0, 0, 0, 0));
    static ClippingLayer* create(Color4B color, float width, float height);
    explicit ClippingLayer(Color4B color);
    ClippingLayer(Color4B color, float width, float height);
    const char* className() const override { return "ClippingLayer"; }

    /// The layout property "useBackgroundColor".
    void setUseBackgroundColor(bool on) { useBackgroundColor_ = on; }
    bool isUseBackgroundColor() const { return useBackgroundColor_; }

    /// The clip rectangle in world space for the given world transform.
    Rect clipRectInWorld(const AffineTransform& world) const;

    void visit(Renderer& renderer, const VisitState& state) override;

  private:
    bool useBackgroundColor_ = false;
};

}  // namespace eng
