// A layer filled with one colour.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {

/// The fill's colour and alpha come from `color` (the node's colour and opacity); its opacity does not
/// cascade to children. Design-size unless a size is given.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color = Color4B(0, 0, 0, 0));
    static LayerColor* create(Color4B color, float width, float height);
    explicit LayerColor(Color4B color);
    LayerColor(Color4B color, float width, float height);
    const char* className() const override { return "LayerColor"; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color) override;

protected:
    /// Draws the colour rectangle (used by subclasses that draw it at another point of the visit).
    void drawBackground(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color);
};

}  // namespace eng
