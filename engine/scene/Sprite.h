// An image on the stage: one textured quad of a sprite frame, drawn with the node's world transform and
// its displayed colour and opacity. Its content size is the frame's untrimmed size; the anchor point
// starts at the centre. A frame that cannot be found shows as a magenta placeholder quad.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
  public:
    /// A sprite with no frame (draws nothing until given one).
    static Sprite* create();
    /// The whole image `fileName` (a placeholder when it cannot be loaded).
    static Sprite* create(const std::string& fileName);
    /// The frame `name` of the sprite-frame cache (a placeholder when absent).
    static Sprite* createWithSpriteFrameName(const std::string& name);
    /// `frame` (a placeholder when null).
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The whole texture.
    static Sprite* createWithTexture(Texture2D* texture);
    Sprite();
    const char* className() const override { return "Sprite"; }

    /// Shows `frame` and takes its untrimmed size; null shows the placeholder.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows the cached frame `name`; an absent name shows the placeholder at the current size (64 x 64 when
    /// the sprite has none).
    void setDisplayFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// Shows the whole of `texture` (null: nothing).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    /// True while the sprite shows the stand-in of a missing frame or image.
    bool isPlaceholder() const;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity,
              const Color3B& color) override;

  private:
    void showPlaceholder(Size size);
    void updateQuad();

    RefPtr<SpriteFrame> frame_;
    bool placeholder_ = false;
    bool flipX_ = false, flipY_ = false;
    Vec2 corners_[4];  // local quad: bottom-left, bottom-right, top-right, top-left
    Vec2 uvs_[4];
    std::vector<Vertex> vertices_;  // scratch reused by every draw
};

}  // namespace eng
