// The window's display going away (the X server stopped, the session ended). Xlib then calls a handler
// that may not return, and its own exits the process through the static destructors of a stage whose
// renderer is already gone. Ours writes one log line naming the display and ends the process at once
// with kDisplayLostExit: what the player changed is already stored, since every store writes through.
// Main thread only (Xlib calls the handler on the thread that met the broken connection).
#pragma once

namespace host {

inline constexpr int kDisplayLostExit = 1;

/// Installs the handler once a window is open on an X display; without X support in the build, nothing.
void watchDisplayLoss();

}  // namespace host
