/*
 * Turns each visit into either a plain fill, when the layer has no children, or a clipped pass
 * that draws one part of the children, the optional fill, then the rest. Both paths start from the
 * same world transform; the merged opacity and colour reach only the fill.
 */
#include "engine/scene/ClippingLayer.h"

#include "engine/render/Renderer.h"

namespace eng {

ClippingLayer* ClippingLayer::create(Color4B color) {
    return autoreleased(new ClippingLayer(color));
}

ClippingLayer* ClippingLayer::create(Color4B color, float width, float height) {
    return autoreleased(new ClippingLayer(color, width, height));
}

ClippingLayer::ClippingLayer(Color4B color) : LayerColor(color) {}

ClippingLayer::ClippingLayer(Color4B color, float width, float height) : LayerColor(color, width, height) {}

Rect ClippingLayer::clipRectInWorld(const AffineTransform& world) const {
    const Size& s = getContentSize();
    return world.applyRect(Rect(0, 0, s.width, s.height));
}

void ClippingLayer::visit(Renderer& renderer, const VisitState& state) {
    if (!isVisible()) return;
    AffineTransform world = state.parentWorld * getNodeToParentTransform();
    // Scaled so that 255 is full: 128 under a parent at 128 gives 16384 / 255, cut to 64.
    uint8_t opacity = static_cast<uint8_t>(getOpacity() * state.parentOpacity / 255);
    Color3B color = modulate(getColor(), state.parentColor);
    if (getChildren().empty()) {
        draw(renderer, world, opacity, color);
        return;
    }
    // Pushed before the test because the test asks the renderer about the combined clip. The pop
    // stays outside the branch, so an empty clip is undone too.
    renderer.pushClip(clipRectInWorld(world));
    if (!renderer.clipIsEmpty()) {
        // The layer's colour and alpha are its fill's: a transparent clip must not hide what it holds.
        // What its ancestors cascade passes through.
        VisitState childVisit = state;
        childVisit.parentWorld = world;
        visitChildren(renderer, childVisit, true);
        if (useBackgroundColor_) drawBackground(renderer, world, opacity, color);
        visitChildren(renderer, childVisit, false);
    }
    renderer.popClip();
}

}  // namespace eng
