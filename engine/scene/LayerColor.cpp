/*
 * Fills the layer's rectangle with the node's own colour and opacity. Drawing transforms the four
 * corners to world space and hands them to the renderer as two untextured triangles.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"

namespace eng {

LayerColor* LayerColor::create(Color4B color) { return autoreleased(new LayerColor(color)); }

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return autoreleased(new LayerColor(color, width, height));
}

LayerColor::LayerColor(Color4B color) {
    setColor(color.rgb());
    setOpacity(color.a);
    // A colour layer is often a transparent container: its colour and alpha are its own fill, not a tint
    // for what it holds.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
}

LayerColor::LayerColor(Color4B color, float width, float height) : LayerColor(color) {
    // Replaces the design size that the Layer constructor set.
    setContentSize(Size(width, height));
}

void LayerColor::drawBackground(Renderer& renderer, const AffineTransform& world, uint8_t opacity,
                                const Color3B& color) {
    const Size& s = getContentSize();
    if (opacity == 0 || s.width <= 0 || s.height <= 0) return;
    // Alpha comes from the opacity passed in for this draw, not from the colour given at
    // construction.
    Color4B c(color, opacity);
    Vertex v0{world.apply({0, 0}), c}, v1{world.apply({s.width, 0}), c}, v2{world.apply({s.width, s.height}), c},
        v3{world.apply({0, s.height}), c};
    // Both triangles share the diagonal from v0 to v2, so four vertices cover the rectangle.
    renderer.drawTriangles(nullptr, {v0, v1, v2, v3}, {0, 1, 2, 0, 2, 3});
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color) {
    drawBackground(renderer, world, opacity, color);
}

}  // namespace eng
