#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LocalizedText.h"

namespace eng {
namespace {

// Two triangles sharing the diagonal from corner 0 to corner 2; they rely on the corner order used
// in draw.
const std::vector<int>& quadIndices() {
    static const std::vector<int> indices{0, 1, 2, 0, 2, 3};
    return indices;
}

Renderer* currentRenderer() {
    // instance() would create a director, so exists() is asked first.
    return Director::exists() ? Director::instance().renderer() : nullptr;
}

}  // namespace

Label* Label::create() {
    return autoreleased(new Label());
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextAlign hAlign, TextVAlign vAlign) {
    Label* label = create();
    // The fields are filled directly so that the text is laid out once, not once per setter.
    label->spec_.text = text;
    label->spec_.fontName = fontName;
    label->spec_.fontSize = fontSize;
    label->spec_.dimensions = dimensions;
    label->spec_.hAlign = hAlign;
    label->spec_.vAlign = vAlign;
    label->relayout();
    return label;
}

Label::Label() : vertices_(4) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    spec_.hAlign = TextAlign::Center;
    spec_.vAlign = TextVAlign::Top;
}

void Label::setString(const std::string& text) {
    textKey_.clear();
    if (text == spec_.text) return;
    spec_.text = text;
    relayout();
}

void Label::setTextKey(const std::string& key) {
    std::string text = key.empty() ? std::string() : localized_text::lookup(key);
    textKey_ = key;
    if (text == spec_.text) return;
    spec_.text = text;
    relayout();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == spec_.fontName) return;
    spec_.fontName = fontName;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == spec_.fontSize) return;
    spec_.fontSize = size;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == spec_.dimensions) return;
    spec_.dimensions = dimensions;
    relayout();
}

// Alignment and colour leave the size alone: the texture is redone at the next draw.
void Label::setHorizontalAlignment(TextAlign align) {
    if (align == spec_.hAlign) return;
    spec_.hAlign = align;
    dirty_ = true;
}

void Label::setVerticalAlignment(TextVAlign align) {
    if (align == spec_.vAlign) return;
    spec_.vAlign = align;
    dirty_ = true;
}

void Label::setColor(const Color3B& color) {
    if (color == getColor()) return;
    // The node's copy answers getColor and the comparison above, while spec_ carries the colour to
    // the renderer; they must change together.
    Node::setColor(color);
    spec_.color = color;
    dirty_ = true;
}

void Label::relayout() {
    dirty_ = true;
    if (spec_.text.empty()) {
        texture_.reset();
        dirty_ = false;
        updateContentSize(Size());
        return;
    }
    if (Renderer* renderer = currentRenderer()) {
        render(*renderer);
    } else {
        texture_.reset();
        shownFontSize_ = spec_.fontSize;
        updateContentSize(NullRenderer::estimateTextSize(spec_));
    }
}

BackendTexture Label::renderFitted(Renderer& renderer) {
    TextSpec shown = spec_;
    const Size& box = spec_.dimensions;
    const bool boxed = box.width > 0 && box.height > 0;
    // A box is rendered wrapped to its width only, so the texture's height says whether the text fits;
    // draw() then places the text in the box by the vertical alignment.
    if (boxed) shown.dimensions.height = 0;
    const float smallest = spec_.fontSize * 0.5f;
    BackendTexture backend = renderer.renderText(shown);
    while (boxed && backend.valid() && backend.height > box.height + 0.5f && shown.fontSize > smallest) {
        renderer.releaseTexture(backend);
        shown.fontSize = std::max(smallest, shown.fontSize * 0.92f);
        backend = renderer.renderText(shown);
    }
    shownFontSize_ = shown.fontSize;
    return backend;
}

void Label::render(Renderer& renderer) {
    dirty_ = false;  // a text the backend cannot render is not retried every frame
    shownFontSize_ = spec_.fontSize;
    if (spec_.text.empty()) {
        texture_.reset();
        updateContentSize(Size());
        return;
    }
    BackendTexture backend = renderFitted(renderer);
    if (!backend.valid()) {
        texture_.reset();
        updateContentSize(NullRenderer::estimateTextSize(spec_));
        return;
    }
    texture_ = make<Texture2D>("text:" + spec_.text, backend, &renderer);
    updateContentSize(Size(static_cast<float>(backend.width), static_cast<float>(backend.height)));
}

void Label::updateContentSize(Size textSize) {
    textSize_ = textSize;
    const Size& dims = spec_.dimensions;
    // Each axis is decided on its own: dimensions of 200 x 0 with a text of 150 x 24 give 200 x
    // 24.
    setContentSize(
        Size(dims.width > 0 ? dims.width : textSize.width, dims.height > 0 ? dims.height : textSize.height));
}

void Label::visit(Renderer& renderer, const VisitState& state) {
    if (!isVisible()) return;
    AffineTransform world = state.parentWorld * getNodeToParentTransform();
    // Multiplied before dividing, so 128 under a parent at 128 gives 64.
    uint8_t opacity = static_cast<uint8_t>(getOpacity() * state.parentOpacity / 255);
    VisitState childVisit = childState(state, world);
    visitChildren(renderer, childVisit, true);
    draw(renderer, world, opacity, state.parentColor);
    visitChildren(renderer, childVisit, false);
}

void Label::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color) {
    if (dirty_) render(renderer);
    if (!texture_ || opacity == 0) return;
    const Size& box = getContentSize();
    float x = 0, y = 0;
    // Whole points across, so a centred text lands on the pixel grid and stays sharp.
    if (spec_.hAlign == TextAlign::Center) x = std::floor((box.width - textSize_.width) * 0.5f);
    if (spec_.hAlign == TextAlign::Right) x = box.width - textSize_.width;
    if (spec_.vAlign == TextVAlign::Top) y = box.height - textSize_.height;
    if (spec_.vAlign == TextVAlign::Center) y = (box.height - textSize_.height) * 0.5f;
    const Vec2 corners[4] = {{x, y},
                             {x + textSize_.width, y},
                             {x + textSize_.width, y + textSize_.height},
                             {x, y + textSize_.height}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Color4B c(color, opacity);
    for (int i = 0; i < 4; ++i) {
        vertices_[i].position = world.apply(corners[i]);
        vertices_[i].color = c;
        vertices_[i].u = uvs[i].x;
        vertices_[i].v = uvs[i].y;
    }
    renderer.drawTriangles(texture_.get(), vertices_, quadIndices());
}

}  // namespace eng
