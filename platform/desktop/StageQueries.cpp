#include "platform/desktop/StageQueries.h"

#include <functional>

#include "Classes/frame/DlgMessageBox.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace host {
namespace stage {
namespace {

constexpr const char* kHandFrame = "tutorial_hand.png";

eng::Node* findIn(eng::Node* node, const std::string& name, bool visibleOnly) {
    if (!node || (visibleOnly && !node->isVisible())) return nullptr;
    if (node->getName() == name || name == node->className()) return node;
    for (eng::Node* child : node->getChildren())
        if (eng::Node* found = findIn(child, name, visibleOnly)) return found;
    return nullptr;
}

/// Visits the visible nodes under `node` in the order they are drawn: children below zero, the node,
/// then the rest.
void visitDrawOrder(eng::Node* node, const std::function<void(eng::Node*)>& visit) {
    if (!node || !node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visitDrawOrder(children[i], visit);
    visit(node);
    for (; i < children.size(); ++i) visitDrawOrder(children[i], visit);
}

eng::Node* scene() {
    return eng::Director::instance().getRunningScene();
}

}  // namespace

eng::Node* find(const std::string& name, bool visibleOnly) {
    return findIn(scene(), name, visibleOnly);
}

bool showsText(const std::string& text) {
    bool shown = false;
    visitDrawOrder(scene(), [&](eng::Node* node) {
        if (auto* label = dynamic_cast<eng::Label*>(node)) shown = shown || label->getString() == text;
        if (auto* label = dynamic_cast<eng::LabelBMFont*>(node)) shown = shown || label->getString() == text;
    });
    return shown;
}

eng::Node* topmost() {
    eng::Node* front = scene();
    visitDrawOrder(scene(), [&](eng::Node* node) {
        if (dynamic_cast<DlgMessageBox*>(node)) front = node;
    });
    return front;
}

eng::Node* pressable(eng::Node* root, const std::string& selector) {
    eng::Node* found = nullptr;
    visitDrawOrder(root, [&](eng::Node* node) {
        if (!node->isVisibleOnStage()) return;
        if (auto* button = dynamic_cast<eng::ControlButton*>(node)) {
            if (button->isEnabled() && button->getSelectorName() == selector) found = node;
        } else if (auto* item = dynamic_cast<eng::MenuItem*>(node)) {
            if (item->isEnabled() && item->getSelectorName() == selector) found = node;
        }
    });
    return found;
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

bool tutorialHandTip(eng::Vec2& tip) {
    eng::SpriteFrame* hand = eng::SpriteFrameCache::instance().getSpriteFrameByName(kHandFrame);
    if (!hand) return false;
    bool found = false;
    visitDrawOrder(scene(), [&](eng::Node* node) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (!sprite || sprite->getSpriteFrame() != hand || !sprite->isVisibleOnStage()) return;
        // The picture hangs from its fingertip: the anchor point is where it points.
        const eng::Size s = sprite->getContentSize();
        const eng::Vec2 anchor = sprite->getAnchorPoint();
        tip = sprite->convertToWorldSpace(eng::Vec2(s.width * anchor.x, s.height * anchor.y));
        found = true;
    });
    return found;
}

bool settled() {
    eng::Director& d = eng::Director::instance();
    return !d.isInTransition() && d.getPendingScene() == nullptr && d.getRunningScene() != nullptr;
}

}  // namespace stage
}  // namespace host
