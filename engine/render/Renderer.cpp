/*
 * Filters draws and keeps the stack of nested clip rectangles for the backends, calling applyClip
 * after each push or pop.
 */
#include "engine/render/Renderer.h"

namespace eng {

void Renderer::drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
    if (clipIsEmpty() || vertices.empty()) return;
    submitTriangles(texture, vertices, indices);
}

void Renderer::pushClip(const Rect& worldRect) {
    Rect clip = clips_.empty() ? worldRect : clips_.back().intersection(worldRect);
    // A missed intersection stays on the stack with zero size, blocking draws until its popClip.
    if (clip.isEmpty()) clip.size = Size(0, 0);
    clips_.push_back(clip);
    applyClip(&clips_.back());
}

void Renderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip(clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace eng
