// The one Java VM of a bridge test process: started before the first test with the desktop peers and
// JNI checks on, handed to the bridge through JNI_OnLoad, shut down after the last test.
#pragma once

#include <jni.h>

#include <chrono>
#include <string>
#include <thread>

#include "bridge/PeerLoop.h"
#include "tests/support/TestSupport.h"

namespace bridge_test {

JavaVM* vm();
/// The main (test) thread's environment.
JNIEnv* env();
/// The test thread, on which every native callback must arrive.
std::thread::id mainThread();

/// System.setProperty in the VM (the peers read their folders from properties on every use).
void setJavaProperty(const std::string& name, const std::string& value);

/// Points the peers at fresh data, cache, patch and patch-source folders for one test.
class PeerFolders {
public:
    PeerFolders();
    std::string data() const { return dir_.file("data"); }
    std::string cache() const { return dir_.file("cache"); }
    std::string patch() const { return dir_.file("patch"); }
    std::string patchSource() const { return dir_.file("source"); }
    const testing_support::TempDir& dir() const { return dir_; }

private:
    testing_support::TempDir dir_;
};

/// Drains the peer queue on this thread until `done()` or the time is up; answers done().
template <class Pred>
bool drainUntil(Pred done, int timeoutMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        bridge::drainPeerCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// Lines of a text file, without their newlines.
std::vector<std::string> readLines(const std::string& path);

}  // namespace bridge_test
