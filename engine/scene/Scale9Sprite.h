// A frame stretched to any size in nine patches: the corners keep their size, the edges stretch one
// way and the centre both. The cap insets name the centre patch within the frame (pixels from the
// frame's top-left, y down); zero insets mean a third of the frame each way. When the preferred size is
// smaller than the corners, the corners shrink proportionally. The anchor point starts at the centre.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Scale9Sprite : public Node {
  public:
    /// No frame: draws nothing until given one.
    static Scale9Sprite* create();
    /// A cached sprite frame `fileOrFrameName`, else the whole image of that name (a placeholder when
    /// neither).
    static Scale9Sprite* create(const std::string& fileOrFrameName, const Rect& capInsets = Rect());
    /// The cached frame `name` (a placeholder when absent), or `frame`.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    Scale9Sprite();
    const char* className() const override { return "Scale9Sprite"; }

    /// Shows `frame`; the preferred size becomes the frame's size when none was set.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// The centre patch in frame pixels (see above); zero insets: thirds.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    /// The size drawn (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    /// The frame's size.
    Size getOriginalSize() const;
    /// True while it shows the stand-in of a missing frame.
    bool isPlaceholder() const { return placeholder_; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity,
              const Color3B& color) override;

  private:
    struct Patch {
        Vec2 corners[4];  // node space: bottom-left, bottom-right, top-right, top-left
        Vec2 uvs[4];
    };
    void updatePatches();

    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    bool placeholder_ = false;
    bool sizeSet_ = false;
    bool dirty_ = true;
    std::vector<Patch> patches_;
    std::vector<Vertex> vertices_;
};

}  // namespace eng
