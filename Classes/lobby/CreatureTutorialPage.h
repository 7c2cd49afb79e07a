// The first-time tutorial's pages over the creature shop and the equipment screen: a dimmed page shown at
// once (no pop-in) with a pointing hand over the button to press; that press is the page's OK.
#pragma once

#include <string>

class DlgMessageBox;
namespace eng {
class Node;
}

namespace creature_tutorial {

constexpr const char* kHandMember = "mTutorialHand";
constexpr const char* kHandTimeline = "hand_click";

/// Opens `file` over `parent` and starts its hand; null when it cannot open.
DlgMessageBox* openPage(eng::Node* parent, const std::string& file);
/// The same, with the page's pointing text (child tag 101) moved to its place and showing "Touch here!".
DlgMessageBox* openPointingPage(eng::Node* parent, const std::string& file);

}  // namespace creature_tutorial
