#include "platform/desktop/StageQueries.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Classes/frame/DlgMessageBox.h"
#include "engine/scene/ClippingLayer.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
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

/// Whether `point` (world space) lies inside every clipping ancestor of `node`, so a finger there reaches
/// it: a button scrolled out of its list is not there to press.
bool insideClips(const eng::Node* node, const eng::Vec2& point) {
    for (const eng::Node* up = node->getParent(); up; up = up->getParent()) {
        if (auto* scroll = dynamic_cast<const eng::ScrollView*>(up)) {
            if (scroll->isClippingToBounds() && !scroll->getViewRect().containsPoint(point)) return false;
        } else if (auto* clip = dynamic_cast<const eng::ClippingLayer*>(up)) {
            if (!clip->clipRectInWorld(clip->getNodeToWorldTransform()).containsPoint(point)) return false;
        }
    }
    return true;
}

/// The selector of `node` when a finger could press it now (a visible, enabled button or menu item not
/// scrolled out of its list); null otherwise.
const std::string* pressableSelector(eng::Node* node) {
    const std::string* name = nullptr;
    if (auto* button = dynamic_cast<eng::ControlButton*>(node)) {
        if (button->isEnabled()) name = &button->getSelectorName();
    } else if (auto* item = dynamic_cast<eng::MenuItem*>(node)) {
        if (item->isEnabled()) name = &item->getSelectorName();
    }
    if (!name || !node->isVisibleOnStage() || !insideClips(node, centreOf(node))) return nullptr;
    return name;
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

namespace {

/// The pressable buttons of `root` that `wanted` accepts, as a player reads the screen: top to bottom,
/// then left to right.
template <class Wanted>
std::vector<eng::Node*> pressablesWhere(eng::Node* root, Wanted wanted) {
    std::vector<eng::Node*> found;
    visitDrawOrder(root, [&](eng::Node* node) {
        const std::string* name = pressableSelector(node);
        if (name && wanted(*name)) found.push_back(node);
    });
    std::stable_sort(found.begin(), found.end(), [](const eng::Node* a, const eng::Node* b) {
        const eng::Vec2 pa = centreOf(a), pb = centreOf(b);
        return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
    });
    return found;
}

}  // namespace

std::vector<eng::Node*> pressables(eng::Node* root, const std::string& selector) {
    return pressablesWhere(root, [&](const std::string& name) { return name == selector; });
}

std::vector<eng::Node*> pressables(eng::Node* root) {
    return pressablesWhere(root, [](const std::string&) { return true; });
}

eng::Node* pressable(eng::Node* root, const std::string& selector, int index) {
    const std::vector<eng::Node*> found = pressables(root, selector);
    const int count = static_cast<int>(found.size());
    const int at = index > 0 ? index - 1 : count + index;
    return index != 0 && at >= 0 && at < count ? found[at] : nullptr;
}

eng::Node* pressableNear(eng::Node* root, const eng::Vec2& point, float reach) {
    eng::Node* nearest = nullptr;
    float best = reach;
    visitDrawOrder(root, [&](eng::Node* node) {
        if (!pressableSelector(node)) return;
        const eng::Size s = node->getContentSize();
        const eng::Vec2 a = node->convertToWorldSpace(eng::Vec2(0, 0));
        const eng::Vec2 b = node->convertToWorldSpace(eng::Vec2(s.width, s.height));
        const float dx = std::max({std::min(a.x, b.x) - point.x, 0.0f, point.x - std::max(a.x, b.x)});
        const float dy = std::max({std::min(a.y, b.y) - point.y, 0.0f, point.y - std::max(a.y, b.y)});
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Later in draw order wins a tie: it lies in front.
        if (distance <= best) {
            best = distance;
            nearest = node;
        }
    });
    return nearest;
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
