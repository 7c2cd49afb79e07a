// The entry points the platform shell calls on its rendering thread: the renderer start (the first one
// creates and runs the application; later ones follow a re-created graphics context) and the activity's
// window-focus callback.
#pragma once

extern "C" {
/// The renderer's native init with the surface size in pixels.
void bcRendererNativeInit(int width, int height);
/// The game activity's window-focus callback.
void bcNativeOnWindowFocus(int width, int height);
}

namespace native_entry {
/// The notification posted when the graphics context came back.
constexpr const char* kComeToForeground = "event_come_to_foreground";
/// Whether the application was started by an entry point.
bool applicationStarted();
/// Forgets the start (test set-up: each case starts on a fresh director).
void resetForTests();
}  // namespace native_entry
