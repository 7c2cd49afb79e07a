// The SDL backend's fast paths for quads that are axis-aligned rectangles: colour fills, and texture copies
// (tinted, faded, mirrored or scaled) that the software target takes as copies instead of triangles.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/sdl/SdlRendererDetail.h"

namespace eng {

using sdl_detail::kEdgeSlack;

namespace {

/// Two triangles of one colour that tile an axis-aligned rectangle (x0, y0)-(x1, y1) in pixels.
struct AxisAlignedQuad {
    const SDL_Vertex* corners[4];
    float x0, y0, x1, y1;
};

bool asAxisAlignedQuad(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, float slack,
                       AxisAlignedQuad& quad) {
    static const std::vector<int> kPlainList{0, 1, 2, 3, 4, 5};
    const std::vector<int>& refs = indices.empty() ? kPlainList : indices;
    if (refs.size() != 6 || (indices.empty() && vertices.size() != 6)) return false;
    auto same = [slack](float a, float b) { return std::fabs(a - b) < slack; };
    const SDL_Vertex** corners = quad.corners;
    int cornerOf[6];
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        int ref = refs[static_cast<size_t>(i)];
        if (ref < 0 || static_cast<size_t>(ref) >= vertices.size()) return false;
        const SDL_Vertex& v = vertices[static_cast<size_t>(ref)];
        int found = -1;
        for (int c = 0; c < count; ++c) {
            if (same(corners[c]->position.x, v.position.x) && same(corners[c]->position.y, v.position.y))
                found = c;
        }
        if (found < 0) {
            if (count == 4) return false;
            corners[count] = &v;
            found = count++;
        }
        cornerOf[i] = found;
    }
    if (count != 4) return false;
    const SDL_Vertex& first = *corners[0];
    float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
    for (const SDL_Vertex* v : quad.corners) {
        x0 = std::min(x0, v->position.x);
        x1 = std::max(x1, v->position.x);
        y0 = std::min(y0, v->position.y);
        y1 = std::max(y1, v->position.y);
    }
    if (!(x1 - x0 > slack) || !(y1 - y0 > slack)) return false;
    for (const SDL_Vertex* v : quad.corners) {
        if (!same(v->position.x, x0) && !same(v->position.x, x1)) return false;
        if (!same(v->position.y, y0) && !same(v->position.y, y1)) return false;
        const SDL_Color& c = v->color;
        if (c.r != first.color.r || c.g != first.color.g || c.b != first.color.b || c.a != first.color.a)
            return false;
    }
    // Both triangles must be whole (three corners each) and share a diagonal, or they do not tile the
    // rectangle.
    int shared = 0, sharedCorners[2] = {0, 0};
    for (int i = 0; i < 3; ++i) {
        if (cornerOf[i] == cornerOf[(i + 1) % 3] || cornerOf[3 + i] == cornerOf[3 + (i + 1) % 3])
            return false;
        for (int j = 3; j < 6; ++j) {
            if (cornerOf[i] == cornerOf[j] && shared < 2) sharedCorners[shared++] = cornerOf[i];
        }
    }
    if (shared != 2) return false;
    const SDL_Vertex& a = *corners[sharedCorners[0]];
    const SDL_Vertex& b = *corners[sharedCorners[1]];
    if (same(a.position.x, b.position.x) || same(a.position.y, b.position.y)) return false;
    quad.x0 = x0;
    quad.y0 = y0;
    quad.x1 = x1;
    quad.y1 = y1;
    return true;
}

}  // namespace

bool SdlRenderer::fillAsRect(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    AxisAlignedQuad quad;
    if (!asAxisAlignedQuad(vertices, indices, kEdgeSlack, quad)) return false;
    const SDL_Color& c = quad.corners[0]->color;
    if (canvasDraws()) {
        // The pixels SDL's software renderer would fill: origin and size each truncated, at least one.
        const SDL_Rect rect{static_cast<int>(quad.x0), static_cast<int>(quad.y0),
                            std::max(static_cast<int>(quad.x1 - quad.x0), 1),
                            std::max(static_cast<int>(quad.y1 - quad.y0), 1)};
        syncCanvas();
        canvas_.fill(rect, Modulation{c.r, c.g, c.b, c.a});
        return true;
    }
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect rect{quad.x0, quad.y0, quad.x1 - quad.x0, quad.y1 - quad.y0};
    queueSdl();
    return SDL_RenderFillRectF(renderer_, &rect) == 0;
}

bool SdlRenderer::copyAsRect(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                             const std::vector<int>& indices) {
    AxisAlignedQuad quad;
    if (!asAxisAlignedQuad(vertices, indices, kEdgeSlack, quad)) return false;
    auto same = [](float a, float b) { return std::fabs(a - b) < kEdgeSlack; };
    const float x0 = quad.x0, y0 = quad.y0, x1 = quad.x1, y1 = quad.y1;
    const SDL_Vertex& first = *quad.corners[0];
    // u must follow x and v follow y.
    float u0 = NAN, u1 = NAN, v0 = NAN, v1 = NAN;
    auto pin = [&same](float& slot, float value) {
        if (std::isnan(slot)) slot = value;
        return same(slot, value);
    };
    for (const SDL_Vertex* v : quad.corners) {
        bool left = same(v->position.x, x0), top = same(v->position.y, y0);
        if (!pin(left ? u0 : u1, v->tex_coord.x) || !pin(top ? v0 : v1, v->tex_coord.y)) return false;
    }

    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    float sx0 = std::min(u0, u1) * tw, sx1 = std::max(u0, u1) * tw;
    float sy0 = std::min(v0, v1) * th, sy1 = std::max(v0, v1) * th;
    auto whole = [](float x) { return std::fabs(x - std::round(x)) < 0.01f; };
    if (!whole(sx0) || !whole(sx1) || !whole(sy0) || !whole(sy1)) return false;
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                 static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    if (src.w <= 0 || src.h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    if (u0 > u1) flip |= SDL_FLIP_HORIZONTAL;
    if (v0 > v1) flip |= SDL_FLIP_VERTICAL;
    // Both edges on whole pixels, each taken down on its own: the copy would truncate origin and size
    // apart, so quads that meet (the pieces of a scale-9 panel) could leave a one-pixel gap between them.
    const float left = std::floor(x0), top = std::floor(y0);
    SDL_FRect dst{left, top, std::floor(x1) - left, std::floor(y1) - top};
    if (dst.w <= 0 || dst.h <= 0) return true;  // within one pixel column or row: nothing to draw
    if (canvasDraws() && copyOnCanvas(texture, src, dst, flip, first.color)) return true;
    queueSdl();
    // An opaque rectangle drawn at full opacity replaces what is below: no blending needed.
    auto mask = opaque_.find(texture);
    const bool replace = first.color.a == 255 && mask != opaque_.end() && mask->second->isOpaque(src);
    // A scaling drawn again and again is scaled once and then copied at its size.
    SDL_Texture* drawn = texture;
    const int dstW = static_cast<int>(dst.w), dstH = static_cast<int>(dst.h);
    if (flip == SDL_FLIP_NONE && (dstW != src.w || dstH != src.h)) {
        if (SDL_Texture* sized = scaledCopies_.scaled(renderer_, texture, src, dstW, dstH)) {
            drawn = sized;
            src = SDL_Rect{0, 0, dstW, dstH};
        }
    }
    SDL_SetTextureColorMod(drawn, first.color.r, first.color.g, first.color.b);
    SDL_SetTextureAlphaMod(drawn, first.color.a);
    if (replace) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_NONE);
    int rc = SDL_RenderCopyExF(renderer_, drawn, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    if (replace) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    // The modulation is taken when the copy is queued; leave the texture neutral for geometry draws.
    SDL_SetTextureColorMod(drawn, 255, 255, 255);
    SDL_SetTextureAlphaMod(drawn, 255);
    return rc == 0;
}

bool SdlRenderer::copyOnCanvas(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                               const SDL_Color& color) {
    auto found = images_.find(texture);
    if (found == images_.end() || !found->second->valid()) return false;
    const CanvasImage& image = *found->second;
    if (src.x < 0 || src.y < 0 || src.x + src.w > image.width() || src.y + src.h > image.height())
        return false;
    const int dstW = static_cast<int>(dst.w), dstH = static_cast<int>(dst.h);
    const bool scaled = dstW != src.w || dstH != src.h;
    if (scaled && flip != SDL_FLIP_NONE) return false;  // mirrored and scaled: SDL's own path
    const CanvasImage* drawn = &image;
    SDL_Rect from = src;
    if (scaled) {
        drawn = scaledCopies_.scaledImage(texture, src, dstW, dstH);
        if (!drawn) return false;
        from = SDL_Rect{0, 0, dstW, dstH};
    }
    // An opaque rectangle drawn at full opacity replaces what is below: no blending needed.
    const bool replace = color.a == 255 && image.isOpaque(src);
    syncCanvas();
    canvas_.copy(*drawn, from, static_cast<int>(dst.x), static_cast<int>(dst.y),
                 (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0,
                 Modulation{color.r, color.g, color.b, color.a}, replace);
    return true;
}

bool SdlRenderer::drawTurnedOnCanvas(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                                     const std::vector<int>& indices) {
    auto found = images_.find(texture);
    if (found == images_.end() || !found->second->valid() || vertices.empty()) return false;
    const size_t count = indices.empty() ? vertices.size() : indices.size();
    if (count == 0 || count % 3 != 0) return false;
    const SDL_Color& c = vertices[0].color;
    for (const SDL_Vertex& v : vertices) {
        // One colour for the whole batch: the canvas modulates per draw, not per corner.
        if (v.color.r != c.r || v.color.g != c.g || v.color.b != c.b || v.color.a != c.a) return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const int ref = indices.empty() ? static_cast<int>(i) : indices[i];
        if (ref < 0 || static_cast<size_t>(ref) >= vertices.size()) return false;
    }
    auto at = [&](size_t i) -> const SDL_Vertex& {
        return vertices[indices.empty() ? i : static_cast<size_t>(indices[i])];
    };
    // Halves of upright rectangles (the glyphs of a bitmap-font batch, fractional texels) keep SDL's path,
    // which takes them as copies; only turned pieces are the canvas's.
    auto same = [](float a, float b) { return std::fabs(a - b) < kEdgeSlack; };
    for (size_t i = 0; i < count; i += 3) {
        bool across = false, down = false;
        for (size_t k = 0; k < 3; ++k) {
            const SDL_FPoint& p = at(i + k).position;
            const SDL_FPoint& q = at(i + (k + 1) % 3).position;
            across = across || same(p.y, q.y);
            down = down || same(p.x, q.x);
        }
        if (across && down) return false;
    }
    syncCanvas();
    const Modulation mod{c.r, c.g, c.b, c.a};
    auto corner = [&](size_t i) {
        const SDL_Vertex& v = at(i);
        return SoftwareCanvas::Corner{v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y};
    };
    for (size_t i = 0; i < count; i += 3)
        canvas_.drawTriangle(*found->second, corner(i), corner(i + 1), corner(i + 2), mod);
    return true;
}

}  // namespace eng
