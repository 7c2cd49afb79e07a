/*
 * Turns a sprite frame into a drawable quad in two stages. Changing the frame or a flip recomputes
 * the local corners and texture coordinates in updateQuad; draw then only transforms and colours
 * them. The ways of choosing an image lead to setSpriteFrame or showPlaceholder, which keep frame,
 * content size and quad in step.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

constexpr float kPlaceholderSide = 64;

// Two triangles that share the diagonal from bottom-left to top-right, in the corner order of
// corners_.
const std::vector<int>& quadIndices() {
    static const std::vector<int> indices{0, 1, 2, 0, 2, 3};
    return indices;
}

}  // namespace

Sprite* Sprite::create() {
    return autoreleased(new Sprite());
}

Sprite* Sprite::create(const std::string& fileName) {
    Sprite* sprite = create();
    sprite->setTexture(TextureCache::instance().addImage(fileName));
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = create();
    sprite->setDisplayFrame(name);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite::Sprite() : vertices_(4) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        showPlaceholder(Size(kPlaceholderSide, kPlaceholderSide));
        return;
    }
    frame_ = frame;
    placeholder_ = false;
    setContentSize(frame->getOriginalSize());
    updateQuad();
}

void Sprite::setDisplayFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
        return;
    }
    // A missing name keeps the size the sprite already had, so a 120 x 40 sprite gets a 120 x 40
    // placeholder.
    Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) size = Size(kPlaceholderSide, kPlaceholderSide);
    showPlaceholder(size);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        frame_.reset();
        placeholder_ = false;
        setContentSize(Size());
        return;
    }
    setSpriteFrame(SpriteFrame::create(texture));
}

bool Sprite::isPlaceholder() const {
    // placeholder_ marks a missing frame; an image that failed to load is known by its texture, as
    // setTexture wraps that in an ordinary frame.
    return placeholder_ || (frame_ && frame_->getTexture() && frame_->getTexture()->isPlaceholder());
}

void Sprite::showPlaceholder(Size size) {
    frame_ = SpriteFrame::create(TextureCache::instance().placeholderTexture(),
                                 Rect(0, 0, size.width, size.height));
    placeholder_ = true;
    setContentSize(size);
    updateQuad();
}

void Sprite::setFlipX(bool flip) {
    if (flip == flipX_) return;
    flipX_ = flip;
    updateQuad();
}

void Sprite::setFlipY(bool flip) {
    if (flip == flipY_) return;
    flipY_ = flip;
    updateQuad();
}

// Places the trimmed rectangle inside the untrimmed one. With full size 100 x 100, trimmed 60 x 40
// and offset (10, -5), the quad spans x 30 to 90 and y 25 to 65. Flipping x negates the offset and
// gives 10 to 70, the mirror image within the full width. Without a frame the flip flags just wait
// for the next one.
void Sprite::updateQuad() {
    if (!frame_) return;
    const Size& full = frame_->getOriginalSize();
    const Size& trimmed = frame_->getRect().size;
    Vec2 offset = frame_->getOffset();
    if (flipX_) offset.x = -offset.x;
    if (flipY_) offset.y = -offset.y;
    float x0 = (full.width - trimmed.width) * 0.5f + offset.x;
    float y0 = (full.height - trimmed.height) * 0.5f + offset.y;
    float x1 = x0 + trimmed.width, y1 = y0 + trimmed.height;
    corners_[0] = Vec2(x0, y0);
    corners_[1] = Vec2(x1, y0);
    corners_[2] = Vec2(x1, y1);
    corners_[3] = Vec2(x0, y1);
    frame_->texCoords(Rect(0, 0, trimmed.width, trimmed.height), uvs_);
    // Mirrors the picture by exchanging left and right coordinates while the corners stay in
    // order, so the triangles keep their winding.
    if (flipX_) {
        std::swap(uvs_[0], uvs_[1]);
        std::swap(uvs_[2], uvs_[3]);
    }
    if (flipY_) {
        std::swap(uvs_[0], uvs_[3]);
        std::swap(uvs_[1], uvs_[2]);
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color) {
    if (!frame_ || opacity == 0) return;
    const Size& trimmed = frame_->getRect().size;
    if (trimmed.width <= 0 || trimmed.height <= 0) return;
    Color4B c(color, opacity);
    for (int i = 0; i < 4; ++i) {
        Vertex& v = vertices_[i];
        v.position = world.apply(corners_[i]);
        v.color = c;
        v.u = uvs_[i].x;
        v.v = uvs_[i].y;
    }
    renderer.drawTriangles(frame_->getTexture(), vertices_, quadIndices());
}

}  // namespace eng
