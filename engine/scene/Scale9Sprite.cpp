/*
 * Cuts a sprite frame into a three by three grid and draws each non-empty cell as a textured quad
 * stretched to the content size. Changing the frame, insets or size only sets a dirty flag; the
 * next draw rebuilds the patches in node space and then transforms them on every call. Moving or
 * fading the sprite therefore needs no rebuild.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

constexpr float kPlaceholderSide = 64;

const std::vector<int>& quadIndices() {
    // Two triangles sharing the diagonal from corner 0 to corner 2, matching the corner order of
    // Patch.
    static const std::vector<int> indices{0, 1, 2, 0, 2, 3};
    return indices;
}

SpriteFrame* placeholderFrame() {
    return SpriteFrame::create(TextureCache::instance().placeholderTexture(),
                               Rect(0, 0, kPlaceholderSide, kPlaceholderSide));
}

/// Splits `target` into start cap, middle and end cap; caps shrink together when they do not fit.
void splitSpan(float target, float startCap, float endCap, float out[3]) {
    float caps = startCap + endCap;
    if (target >= caps) {
        out[0] = startCap;
        out[1] = target - caps;
        out[2] = endCap;
        return;
    }
    float s = caps > 0 ? std::max(0.0f, target) / caps : 0;
    out[0] = startCap * s;
    out[1] = 0;
    out[2] = endCap * s;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return autoreleased(new Scale9Sprite());
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileOrFrameName, const Rect& capInsets) {
    Scale9Sprite* sprite = create();
    SpriteFrame* frame = SpriteFrameCache::instance().findSpriteFrame(fileOrFrameName);
    if (!frame) frame = SpriteFrame::create(TextureCache::instance().addImage(fileOrFrameName));
    sprite->capInsets_ = capInsets;
    sprite->setSpriteFrame(frame);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    Scale9Sprite* sprite = create();
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    sprite->capInsets_ = capInsets;
    sprite->setSpriteFrame(frame);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Scale9Sprite* sprite = create();
    sprite->capInsets_ = capInsets;
    sprite->setSpriteFrame(frame);
    return sprite;
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    placeholder_ = !frame || (frame->getTexture() && frame->getTexture()->isPlaceholder());
    // Null is replaced by the placeholder, so frame_ is set after this call.
    frame_ = frame ? frame : placeholderFrame();
    // Calls the base version on purpose: the override would set sizeSet_, and later frames could
    // then no longer bring their own size.
    if (!sizeSet_) Node::setContentSize(frame_->getRect().size);
    dirty_ = true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    dirty_ = true;
}

Size Scale9Sprite::getOriginalSize() const {
    return frame_ ? frame_->getRect().size : Size();
}

void Scale9Sprite::setContentSize(const Size& size) {
    sizeSet_ = true;
    Node::setContentSize(size);
    dirty_ = true;
}

void Scale9Sprite::updatePatches() {
    // Cleared before the early returns, so an unusable frame is not retried on each draw; the
    // patch list just stays empty.
    dirty_ = false;
    patches_.clear();
    if (!frame_) return;
    const Size frameSize = frame_->getRect().size;
    const float fw = frameSize.width, fh = frameSize.height;
    if (fw <= 0 || fh <= 0) return;
    Rect centre = capInsets_ == Rect() ? Rect(fw / 3, fh / 3, fw / 3, fh / 3) : capInsets_;
    // The start is clamped first, so the room left for the middle cannot be negative. In a frame
    // 30 wide, insets starting at 20 with width 20 give left 20, middle 10 and right cap 0.
    float left = std::clamp(centre.minX(), 0.0f, fw);
    float midW = std::clamp(centre.size.width, 0.0f, fw - left);
    float top = std::clamp(centre.minY(), 0.0f, fh);
    float midH = std::clamp(centre.size.height, 0.0f, fh - top);

    // Source spans in the frame (x right, y down) and drawn spans in node space (x right, y up).
    const float srcX[3] = {0, left, left + midW};
    const float srcW[3] = {left, midW, fw - left - midW};
    // Rows are built upwards in node space while frame y runs down, so the bottom source row comes
    // first. A frame 30 high cut in thirds gives 20, 10, 0.
    const float srcY[3] = {top + midH, top, 0};  // bottom, middle, top row
    const float srcH[3] = {fh - top - midH, midH, top};
    const Size& size = getContentSize();
    float dstW[3], dstH[3];
    splitSpan(size.width, srcW[0], srcW[2], dstW);
    splitSpan(size.height, srcH[0], srcH[2], dstH);

    float y = 0;
    for (int row = 0; row < 3; ++row) {
        float x = 0;
        for (int col = 0; col < 3; ++col) {
            // Cells without width or height are left out, for example the whole middle column when
            // the caps fill the width.
            if (dstW[col] > 0 && dstH[row] > 0) {
                Patch p;
                float x1 = x + dstW[col], y1 = y + dstH[row];
                p.corners[0] = Vec2(x, y);
                p.corners[1] = Vec2(x1, y);
                p.corners[2] = Vec2(x1, y1);
                p.corners[3] = Vec2(x, y1);
                // draw pairs uvs[i] with corners[i], so both must list the corners in the same
                // order.
                frame_->texCoords(Rect(srcX[col], srcY[row], srcW[col], srcH[row]), p.uvs);
                patches_.push_back(p);
            }
            x += dstW[col];
        }
        y += dstH[row];
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity,
                        const Color3B& color) {
    if (dirty_) updatePatches();
    if (patches_.empty() || opacity == 0) return;
    Color4B c(color, opacity);
    // One four-vertex buffer is refilled for each patch, which avoids an allocation per quad.
    vertices_.resize(4);
    for (const Patch& p : patches_) {
        for (int i = 0; i < 4; ++i) {
            vertices_[i].position = world.apply(p.corners[i]);
            vertices_[i].color = c;
            vertices_[i].u = p.uvs[i].x;
            vertices_[i].v = p.uvs[i].y;
        }
        renderer.drawTriangles(frame_->getTexture(), vertices_, quadIndices());
    }
}

}  // namespace eng
