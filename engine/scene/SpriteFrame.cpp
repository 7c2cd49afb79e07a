#include "engine/scene/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture) {
    Size s = texture ? texture->contentSize() : Size();
    return create(texture, Rect(0, 0, s.width, s.height));
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return autoreleased(new SpriteFrame(texture, rect, rotated, offset, originalSize));
}

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {}

void SpriteFrame::texCoords(const Rect& sub, Vec2 out[4]) const {
    // A placeholder stands in for a texture of unknown layout: stretch all of it over the frame.
    float texW = 0, texH = 0, x0 = rect_.origin.x, y0 = rect_.origin.y;
    if (texture_ && !texture_->isPlaceholder()) {
        texW = static_cast<float>(texture_->pixelsWide());
        texH = static_cast<float>(texture_->pixelsHigh());
    }
    if (texW <= 0 || texH <= 0) {
        texW = rotated_ ? rect_.size.height : rect_.size.width;
        texH = rotated_ ? rect_.size.width : rect_.size.height;
        x0 = y0 = 0;
        if (texW <= 0 || texH <= 0) {
            for (int i = 0; i < 4; ++i) out[i] = Vec2();
            return;
        }
    }
    float l = sub.minX(), r = sub.maxX(), t = sub.minY(), b = sub.maxY();  // upright frame, y down
    if (!rotated_) {
        float u0 = (x0 + l) / texW, u1 = (x0 + r) / texW, v0 = (y0 + t) / texH, v1 = (y0 + b) / texH;
        out[0] = Vec2(u0, v1);
        out[1] = Vec2(u1, v1);
        out[2] = Vec2(u1, v0);
        out[3] = Vec2(u0, v0);
        return;
    }
    // Stored turned 90 degrees clockwise: an upright point (px, py) sits at (h - py, px) in the sheet,
    // where h is the upright height.
    float h = rect_.size.height;
    auto at = [&](float px, float py) { return Vec2((x0 + h - py) / texW, (y0 + px) / texH); };
    out[0] = at(l, b);
    out[1] = at(r, b);
    out[2] = at(r, t);
    out[3] = at(l, t);
}

}  // namespace eng
