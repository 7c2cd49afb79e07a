// Starts the Java VM that the desktop peers run in, the way an Android process has one before the
// native library loads. One VM per process: HotSpot cannot start a second one, even after shutdown().
//
// The host calls the library's JNI_OnLoad(vm(), nullptr) itself after start(), as System.loadLibrary
// would; JvmHost knows nothing of the bridge.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace host {

class JvmHost {
public:
    /// The system property names the peers read their folders from.
    static constexpr const char* kDataDirProperty = "bubbleclimb.dataDir";
    static constexpr const char* kCacheDirProperty = "bubbleclimb.cacheDir";
    static constexpr const char* kPatchDirProperty = "bubbleclimb.patchDir";
    static constexpr const char* kPatchSourceProperty = "bubbleclimb.patchSource";
    /// Where the sandbox store has its receipts signed, and the CA file to trust it by.
    static constexpr const char* kStoreProviderProperty = "bubbleclimb.storeProvider";
    static constexpr const char* kStoreProviderCaProperty = "bubbleclimb.storeProviderCa";
    /// The peers' jar as the build names it.
    static constexpr const char* kPeersJarName = "bubbleclimb-peers.jar";

    JvmHost() = default;
    /// Shuts the VM down when it is still running.
    ~JvmHost();
    JvmHost(const JvmHost&) = delete;
    JvmHost& operator=(const JvmHost&) = delete;

    /// Creates the VM with `classPath` and `extraOptions` ("-Dname=value", "-Xcheck:jni", ...). When the
    /// options set no data folder, the engine's writable path is given to the peers. The creating thread
    /// stays attached (it is the main thread of the host). False, with the reason in `error`, when the VM
    /// cannot be created or one already ran in this process. Logs the class path it started with.
    bool start(const std::string& classPath, const std::vector<std::string>& extraOptions, std::string* error);
    /// The VM; null before start() and after shutdown().
    JavaVM* vm() const { return vm_; }
    bool isRunning() const { return vm_ != nullptr; }
    /// Destroys the VM (waits for the Java threads that are not daemons). The bridge must not be used after.
    void shutdown();

    /// "-D<property>=<value>".
    static std::string propertyOption(const std::string& property, const std::string& value);
    /// The peers' jar near the running executable: beside it, in java/ beside it, or in the build's java/
    /// folder one or two levels up; then the BC_PEERS_JAR environment variable when it names a file.
    /// `argv0` is used when /proc/self/exe cannot be read. "" when none is found.
    static std::string findPeersJar(const char* argv0);

private:
    JavaVM* vm_ = nullptr;
};

}  // namespace host
