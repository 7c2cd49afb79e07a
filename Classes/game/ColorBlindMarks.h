// The shape marks that tell the bubble colours apart without colour (the colour-blind option): every
// colour has a marked twin of its ball, its small preview and its trace dot. The play field turns the
// marks on or off for a game from the player's option; bubbles, dots and previews then show the marked
// or plain frame of their colour. Main thread only; a frame that is not one of the bubble frames is left
// as it is.
#pragma once

namespace eng {
class Node;
}

class ColorBlindMarks {
  public:
    /// The sheet of the marked frames (loaded when marks are first shown).
    static constexpr const char* kSheet = "game/bubble_marks.plist";

    /// Whether bubbles show their marks from now on (the play field sets it from the option).
    static void setShown(bool on);
    static bool isShown();
    /// Gives every bubble sprite under `root` (itself included) the marked or plain frame of `colour`
    /// (1 yellow, 2 blue, 3 red), as isShown() says; other colours leave everything as it is.
    static void apply(eng::Node* root, int colour);
};
