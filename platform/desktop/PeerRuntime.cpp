#include "platform/desktop/PeerRuntime.h"

#include <jni.h>

#include "bridge/PeerLoop.h"
#include "engine/base/Log.h"
#include "platform/desktop/JvmHost.h"

namespace host {
namespace {

constexpr const char* kTag = "Host";

// Stops at one character so the root "/" survives; "/a//" becomes "/a".
std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

// Defined here, like the destructor, because JvmHost is an incomplete type in the header and
// unique_ptr needs the full one.
PeerRuntime::PeerRuntime() = default;

PeerRuntime::~PeerRuntime() {
    if (!jvm_ || !jvm_->isRunning()) return;
    // Must come before shutdown(), while the VM pointer is still valid.
    JNI_OnUnload(jvm_->vm(), nullptr);
    jvm_->shutdown();
}

std::string PeerRuntime::patchDir(const std::string& dataDir) {
    return withoutTrailingSlash(dataDir) + "/patch";
}

bool PeerRuntime::start(const std::string& jar, const std::string& dataDir, const char* argv0,
                        const std::string& storeProvider, const std::string& providerCa) {
    std::string classPath = jar.empty() ? JvmHost::findPeersJar(argv0) : jar;
    if (classPath.empty()) {
        ENG_LOGE(kTag,
                 "the peers' jar %s was not found beside the executable (build the target bubbleclimb_peers)",
                 JvmHost::kPeersJarName);
        return false;
    }
    const std::string data = withoutTrailingSlash(dataDir);
    jvm_ = std::make_unique<JvmHost>();
    std::string error;
    std::vector<std::string> properties{JvmHost::propertyOption(JvmHost::kDataDirProperty, data),
                                        JvmHost::propertyOption(JvmHost::kCacheDirProperty, data + "/cache"),
                                        JvmHost::propertyOption(JvmHost::kPatchDirProperty, patchDir(data))};
    if (!storeProvider.empty())
        properties.push_back(JvmHost::propertyOption(JvmHost::kStoreProviderProperty, storeProvider));
    if (!providerCa.empty())
        properties.push_back(JvmHost::propertyOption(JvmHost::kStoreProviderCaProperty, providerCa));
    if (!jvm_->start(classPath, properties, &error)) {
        ENG_LOGE(kTag, "%s", error.c_str());
        jvm_.reset();
        return false;
    }
    JNI_OnLoad(jvm_->vm(), nullptr);
    return true;
}

void PeerRuntime::drainCallbacks() {
    if (jvm_) bridge::drainPeerCallbacks();
}

bool PeerRuntime::exitRequested() const {
    return jvm_ && bridge::peerRequestedExit();
}

}  // namespace host
