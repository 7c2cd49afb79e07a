// The native methods each peer class declares, as JNI_OnLoad registers them. The same functions are
// exported under their standard JNI names, so a VM that links by name finds them too.
#pragma once

#include <jni.h>

#include <cstddef>

namespace bridge {

/// The native methods of one peer class.
struct PeerNatives {
    const char* className;  // under the peer package
    const JNINativeMethod* methods;
    size_t count;
};

/// The table of each peer class that has native methods.
PeerNatives kwGamePatcherNatives();
PeerNatives kwGameContentProxyNatives();
PeerNatives kwGameIAPNatives();
PeerNatives kwGameKakaoNatives();
PeerNatives kwGameIServiceAPINatives();
PeerNatives kwGameMsgBoxNatives();
PeerNatives kwGameCouponNatives();
PeerNatives kwGameBoardNatives();
PeerNatives kwGameImagePickerNatives();
PeerNatives kwGameMediaPlayerNatives();

/// Registers the native methods of every peer class, one by one, so that a missing class or method
/// costs only itself (one debug line each). Answers how many were registered.
size_t registerPeerNatives(JNIEnv* env);

}  // namespace bridge
