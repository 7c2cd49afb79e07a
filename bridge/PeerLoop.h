// What the host does for the peers once per frame, on its main thread.
#pragma once

#include <cstddef>

namespace bridge {

/// The library name under which a statically linked host is found by System.loadLibrary (its
/// JNI_OnLoad_<name> is exported).
constexpr const char* kLibraryName = "bubbleclimb";

/// Runs the peer reports queued by Java worker threads (downloads, patcher) on the calling thread, which
/// must be the main thread; their native callbacks run here. Answers how many ran; 0 without a VM.
size_t drainPeerCallbacks();

/// Whether a peer asked the application to end (KwGameUtils::terminateApp): the host then leaves its
/// frame loop and exits normally.
bool peerRequestedExit();

}  // namespace bridge
