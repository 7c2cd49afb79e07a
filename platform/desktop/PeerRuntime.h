// The Java side of the desktop host, standing in for the Android process: a real VM with the desktop
// peers on its class path, the library's JNI_OnLoad called on it as System.loadLibrary would, and the
// peers' main-thread queue drained once per frame.
#pragma once

#include <memory>
#include <string>

namespace host {

class JvmHost;

class PeerRuntime {
  public:
    PeerRuntime();
    /// Unloads the library from the VM and shuts the VM down.
    ~PeerRuntime();
    PeerRuntime(const PeerRuntime&) = delete;
    PeerRuntime& operator=(const PeerRuntime&) = delete;

    /// Starts the VM with the peers' jar (`jar`, or the one found near the executable when empty), with
    /// the peers' folders under `dataDir`, and calls JNI_OnLoad. False, with the reason logged, when no
    /// jar is found or the VM does not start.
    /// `storeProvider`: where the sandbox store has its receipts signed (the game server, "https://host:port"),
    /// trusted by the PEM file `providerCa` (the system's trust when empty).
    bool start(const std::string& jar, const std::string& dataDir, const char* argv0,
               const std::string& storeProvider = std::string(), const std::string& providerCa = std::string());

    /// Runs the peers' queued reports on the calling (main) thread.
    void drainCallbacks();
    /// Whether a peer asked the application to end.
    bool exitRequested() const;

    /// Where the peers put patched content; the host searches it before the built-in resources.
    static std::string patchDir(const std::string& dataDir);

  private:
    std::unique_ptr<JvmHost> jvm_;
};

}  // namespace host
