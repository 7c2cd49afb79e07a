#include "bridge/PeerLoop.h"

#include "bridge/PeerCall.h"

namespace bridge {

size_t drainPeerCallbacks() {
    if (!javaVM()) return 0;  // a host without peers: nothing to drain, nothing to log every frame
    int32_t ran = callPeer<int32_t>("MainThreadQueue", "MainThreadQueue", "drain", "()I", 0);
    return ran > 0 ? static_cast<size_t>(ran) : 0;
}

bool peerRequestedExit() {
    if (!javaVM()) return false;
    return callPeer("Shell", "Shell", "isExitRequested", "()Z", false);
}

}  // namespace bridge
