// A text in a system font (UTF-8). The text is rasterised once by the renderer and the texture kept
// until the text, font, size, dimensions, alignment or colour changes. Its content size is the
// rendered size, or the dimensions when they are set; the anchor point starts at the centre.
// The label's own colour is baked into the texture; its ancestors' colour and all opacity tint the quad.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

namespace eng {

class Label : public Node {
  public:
    /// An empty label in the default font at 20 points.
    static Label* create();
    /// `dimensions` zero: as large as the text; a width wraps the text to it.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size(), TextAlign hAlign = TextAlign::Center,
                         TextVAlign vAlign = TextVAlign::Top);
    Label();
    const char* className() const override { return "Label"; }

    /// Each setter renders the text again when its value changes; the content size follows (see above).
    void setString(const std::string& text);
    const std::string& getString() const { return spec_.text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return spec_.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return spec_.fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return spec_.dimensions; }
    void setHorizontalAlignment(TextAlign align);
    TextAlign getHorizontalAlignment() const { return spec_.hAlign; }
    void setVerticalAlignment(TextVAlign align);
    TextVAlign getVerticalAlignment() const { return spec_.vAlign; }
    void setColor(const Color3B& color) override;
    /// The key of the string table the text came from, kept so that a screen can show the text again in
    /// another language; "" for texts set as they are.
    void setTextKey(const std::string& key) { textKey_ = key; }
    const std::string& getTextKey() const { return textKey_; }

    /// The rendered text (null before the first render or for an empty text).
    Texture2D* getTexture() const { return texture_.get(); }

    void visit(Renderer& renderer, const VisitState& state) override;
    /// Draws the text tinted by `color` (the ancestors' colour; the label's own is in the texture).
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity,
              const Color3B& color) override;

  private:
    /// Renders now when a renderer is set (the size follows the text), else estimates the size.
    void relayout();
    void render(Renderer& renderer);
    void updateContentSize(Size textSize);

    TextSpec spec_;
    std::string textKey_;
    RefPtr<Texture2D> texture_;
    Size textSize_;
    bool dirty_ = true;  // the texture does not show spec_
    std::vector<Vertex> vertices_;
};

}  // namespace eng
