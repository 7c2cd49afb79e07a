// A text drawn from a bitmap font: one glyph quad per character, left to right, '\n' starting a new
// line. A font file is JSON (any extension):
//   {"texture": "font/x.png", "lineHeight": 40, "base": 32,
//    "chars": {"48": {"rect": [x, y, w, h], "xoffset": 0, "yoffset": 0, "xadvance": 24}, ...}}
// with keys the Unicode code points in decimal, rects in texture pixels from the image's top-left and
// yoffset measured down from the top of the line. Parsed fonts are cached by file name. The content size
// is the laid-out size (the longest line's advance by lines x lineHeight); the anchor starts at the centre.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

namespace eng {

struct BMFontData;

class LabelBMFont : public Node {
  public:
    /// A missing or broken font file is logged once and the label draws nothing.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    LabelBMFont();
    ~LabelBMFont() override;
    const char* className() const override { return "LabelBMFont"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    /// Whether the font file was read.
    bool hasFont() const { return font_ != nullptr; }
    /// Number of glyph quads laid out.
    size_t glyphCount() const { return local_.size() / 4; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity,
              const Color3B& color) override;

    /// Forgets every parsed font (their textures stay in the TextureCache).
    static void purgeCachedData();

  private:
    void layout();

    std::string text_;
    std::string fntFile_;
    std::shared_ptr<BMFontData> font_;
    RefPtr<Texture2D> texture_;
    std::vector<Vertex> local_;  // four per glyph, node space
    std::vector<int> indices_;
    std::vector<Vertex> vertices_;
};

}  // namespace eng
