// A rectangle of a texture that sprites show. Sheets may trim transparent borders (the frame then
// remembers its untrimmed size and the offset of the trimmed centre) and may store a frame rotated
// 90 degrees clockwise to pack it tighter.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Texture2D.h"

namespace eng {

/// Retains its texture.
class SpriteFrame : public Ref {
  public:
    /// The whole texture.
    static SpriteFrame* create(Texture2D* texture);
    /// `rect` in texture pixels (y down from the image's top); its size is the upright size of the frame.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    /// A frame of a packed sheet; `offset` in points, `originalSize` the untrimmed size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                const Size& originalSize);

    /// The texture; not owning.
    Texture2D* getTexture() const { return texture_.get(); }
    /// Origin in texture pixels; size upright (a rotated frame covers size.height x size.width in the sheet).
    const Rect& getRect() const { return rect_; }
    /// Stored turned 90 degrees clockwise in the sheet.
    bool isRotated() const { return rotated_; }
    /// The trimmed centre's offset from the untrimmed centre, points, y up.
    const Vec2& getOffset() const { return offset_; }
    /// The untrimmed size: what a sprite of this frame measures.
    const Size& getOriginalSize() const { return originalSize_; }

    /// Texture coordinates (u, v) of the corners bottom-left, bottom-right, top-right, top-left of `sub`, a
    /// rectangle of the upright frame in pixels measured from the frame's top-left corner (y down).
    void texCoords(const Rect& sub, Vec2 out[4]) const;

  private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
