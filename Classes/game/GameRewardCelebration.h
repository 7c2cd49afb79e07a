// The celebration of a reward popup (a level gained, a new best score, the day's mission cleared, the end
// of the guided game): rays
// turning and a burst of stars behind the popup's box, and a fanfare. Only drawn: it never touches what the
// popup or the game do. A missing effect layout shows nothing (the layout reader logs it once).
// Main thread only.
#pragma once

namespace eng {
class Node;
}

namespace reward_celebration {

constexpr const char* kFile = "effect/ef_celebrate.ccbi";
constexpr const char* kSound = "sound/ef_fanfare.mp3";

/// Adds the celebration behind the content of `popup` at its centre and plays the fanfare; answers the
/// effect node, or null when there is no popup or the layout could not be read.
eng::Node* celebrate(eng::Node* popup);
/// The same at `at` in `parent`, at depth `z` (a moment on the play field rather than a popup).
eng::Node* celebrateAt(eng::Node* parent, float x, float y, int z);

}  // namespace reward_celebration
