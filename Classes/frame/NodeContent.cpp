#include "Classes/frame/NodeContent.h"

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace node_content {

void setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(node))
        label->setString(text);
    else if (auto* font = dynamic_cast<eng::LabelBMFont*>(node))
        font->setString(text);
}

void setChildText(eng::Node* parent, int tag, const std::string& text) {
    // Only the parent needs a check here, since setText ignores a null child.
    if (parent) setText(parent->getChildByTag(tag), text);
}

bool setFrame(eng::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    eng::SpriteFrame* found =
        sprite && !frame.empty() ? eng::SpriteFrameCache::instance().getSpriteFrameByName(frame) : nullptr;
    // A non-null `found` implies the cast succeeded, so `sprite` can be dereferenced below.
    if (!found) return false;
    sprite->setSpriteFrame(found);
    return true;
}

// A boxed label's content size is its box, which is made for the longest translation; a left-aligned
// text starts at the box's left edge, so a row goes on after the text the label shows now.
float shownWidth(eng::Node* node) {
    auto* label = dynamic_cast<eng::Label*>(node);
    if (label && label->getDimensions().width > 0 && label->getHorizontalAlignment() == eng::TextAlign::Left)
        return label->getTextSize().width;
    return node->getContentSize().width;
}

void lineUp(std::initializer_list<eng::Node*> row, float gap) {
    bool first = true;
    float x = 0;
    for (eng::Node* node : row) {
        if (!node) continue;
        if (!first) node->setPositionX(x + gap);
        first = false;
        x = node->getPositionX() + shownWidth(node) * node->getScaleX();
    }
}

void centreRow(eng::Node* parent) {
    if (!parent) return;
    bool any = false;
    float left = 0, right = 0;
    for (eng::Node* child : parent->getChildren()) {
        if (!child->isVisible()) continue;
        const float scale = child->getScaleX();
        const float start =
            child->getPositionX() - child->getAnchorPoint().x * child->getContentSize().width * scale;
        const float end = start + shownWidth(child) * scale;
        left = any ? std::min(left, start) : start;
        right = any ? std::max(right, end) : end;
        any = true;
    }
    if (!any) return;
    const float shift = -(left + right) / 2;
    for (eng::Node* child : parent->getChildren()) child->setPositionX(child->getPositionX() + shift);
}

}  // namespace node_content
