// What automation reads off the running scene: nodes by class or name, visible texts, the topmost screen
// or popup, its buttons by selector name, and where a tutorial hand points. Everything is read in draw
// order, so "topmost" is what a player sees in front.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

namespace host {
namespace stage {

/// The first node on the running scene whose class or name is `name`, or null.
eng::Node* find(const std::string& name, bool visibleOnly);
/// Whether a visible label on the running scene shows exactly `text`.
bool showsText(const std::string& text);
/// The popup drawn in front of all others, or else the running scene.
eng::Node* topmost();
/// The visible, enabled buttons and menu items of `root` whose selector is `selector` and that are not
/// scrolled out of their list, top to bottom and then left to right on the screen.
std::vector<eng::Node*> pressables(eng::Node* root, const std::string& selector);
/// Every such button of `root`, whatever its selector, in the same order.
std::vector<eng::Node*> pressables(eng::Node* root);
/// The `index`-th of pressables (1 the first, -1 the last); null when there is no such one.
eng::Node* pressable(eng::Node* root, const std::string& selector, int index = 1);
/// The visible, enabled button or menu item of `root` closest to `point` (world space) and no farther than
/// `reach` from it (0 when the point lies on it); null when none is that close.
eng::Node* pressableNear(eng::Node* root, const eng::Vec2& point, float reach);
/// The world point at the centre of `node`'s content.
eng::Vec2 centreOf(const eng::Node* node);
/// Where the fingertip of the visible tutorial hand drawn in front points, in world space; false when no
/// hand shows.
bool tutorialHandTip(eng::Vec2& tip);
/// No scene switch is under way.
bool settled();

}  // namespace stage
}  // namespace host
