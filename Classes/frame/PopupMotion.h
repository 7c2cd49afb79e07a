// The one motion every popup shares: it grows from 0.85 with a slight overshoot while it and its dimmed
// background fade in, and on closing shrinks a little and fades out quickly.
//
// Closing never delays the popup's leaving: the adapter leaves the screen at once (its touches, back key
// and server answers end as before), and only a picture of it is drawn for the few frames of the exit by a
// plain node that holds it outside the tree. Main thread only.
#pragma once

namespace eng {
class Node;
}
class DialogBaseAdapter;

namespace popup_motion {

constexpr float kEnterScale = 0.85f;
constexpr float kEnterSeconds = 0.24f;
constexpr float kEnterFadeSeconds = 0.15f;
constexpr float kExitScale = 0.92f;
constexpr float kExitSeconds = 0.12f;

/// Starts the entrance of `dialog` (the popup) and of its dimmed background `adapter`, whose resting
/// opacity is `dimOpacity`.
void playEnter(DialogBaseAdapter* adapter, eng::Node* dialog, unsigned char dimOpacity);

/// Draws `adapter` fading out over `parent`, where it was shown, after it has left `parent`; `z` is the
/// order it had there. Nothing happens when `parent` is not on the stage.
void playExit(eng::Node* parent, DialogBaseAdapter* adapter, eng::Node* dialog, int z);

}  // namespace popup_motion
