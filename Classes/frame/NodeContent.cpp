#include "Classes/frame/NodeContent.h"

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
    if (parent) setText(parent->getChildByTag(tag), text);
}

bool setFrame(eng::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    eng::SpriteFrame* found =
        sprite && !frame.empty() ? eng::SpriteFrameCache::instance().getSpriteFrameByName(frame) : nullptr;
    if (!found) return false;
    sprite->setSpriteFrame(found);
    return true;
}

void lineUp(std::initializer_list<eng::Node*> row, float gap) {
    bool first = true;
    float x = 0;
    for (eng::Node* node : row) {
        if (!node) continue;
        if (!first) node->setPositionX(x + gap);
        first = false;
        x = node->getPositionX() + node->getContentSize().width * node->getScaleX();
    }
}

}  // namespace node_content
