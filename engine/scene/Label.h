// A text in a system font (UTF-8). The text is rasterised once by the renderer and the texture kept
// until the text, font, size, dimensions, alignment or colour changes. Its content size is the
// rendered size, or the dimensions when they are set; the anchor point starts at the centre.
// The label's own colour is baked into the texture; its ancestors' colour and all opacity tint the quad.
// A label with both dimensions is a box: its text wraps to the width and, when the wrapped text is still
// taller than the box, is drawn at a smaller font size (down to half) instead of being cut at the bottom.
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
    /// A text set as it is replaces any string key the label showed.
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
    /// Shows the text of a string key (through localized_text::lookup) and keeps the key, so that
    /// localized_text::refresh shows it again in another language; "" for texts set as they are.
    void setTextKey(const std::string& key);
    const std::string& getTextKey() const { return textKey_; }
    /// The font size the text is drawn at: the set size, or less where a box made the text shrink.
    float getShownFontSize() const { return shownFontSize_; }
    /// The size the rendered text takes (within the box, or beyond it when even half size would not fit).
    const Size& getTextSize() const { return textSize_; }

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
    /// The text at the largest size, from the set one down to half of it, at which it fits the box.
    BackendTexture renderFitted(Renderer& renderer);

    TextSpec spec_;
    std::string textKey_;
    float shownFontSize_ = 20;
    RefPtr<Texture2D> texture_;
    Size textSize_;
    bool dirty_ = true;  // the texture does not show spec_
    std::vector<Vertex> vertices_;
};

}  // namespace eng
