/*
 * Runs one Java VM for the whole test process and gives the tests their way into it. A googletest
 * environment, registered while statics are initialised, starts the VM, notes the test thread and
 * passes the VM to the bridge; the accessors read the host and thread id it leaves behind.
 * PeerFolders redirects the running peers through Java system properties, so it can be built only
 * while the VM is up.
 */
#include "tests/bridge/BridgeTestVm.h"

#include <gtest/gtest.h>

#include <fstream>

#include "bridge/JniSupport.h"
#include "platform/desktop/JvmHost.h"

namespace bridge_test {
namespace {

host::JvmHost* gHost = nullptr;
std::thread::id gMainThread;

class VmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        scratch_ = new testing_support::TempDir();
        gHost = new host::JvmHost();
        std::string error;
        bool started = gHost->start(
            BC_PEERS_JAR, {"-Xcheck:jni", host::JvmHost::propertyOption(host::JvmHost::kDataDirProperty, scratch_->path())},
            &error);
        ASSERT_TRUE(started) << error;
        gMainThread = std::this_thread::get_id();
        JNI_OnLoad(gHost->vm(), nullptr);
    }
    void TearDown() override {
        // The order matters: the bridge lets go of the VM before it shuts down, and the scratch
        // folder, the peers' first data folder, goes last.
        JNI_OnUnload(gHost->vm(), nullptr);
        gHost->shutdown();
        delete gHost;
        gHost = nullptr;
        delete scratch_;
    }

private:
    testing_support::TempDir* scratch_ = nullptr;
};

// googletest owns the environment from here on and deletes it itself.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new VmEnvironment);

}  // namespace

JavaVM* vm() { return gHost ? gHost->vm() : nullptr; }

JNIEnv* env() {
    // Stays null before the VM is started, after it is gone, and on a thread that is not attached.
    JNIEnv* e = nullptr;
    if (vm()) vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8);
    return e;
}

std::thread::id mainThread() { return gMainThread; }

void setJavaProperty(const std::string& name, const std::string& value) {
    JNIEnv* e = env();
    ASSERT_NE(e, nullptr);
    jclass system = e->FindClass("java/lang/System");
    jmethodID set = e->GetStaticMethodID(system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring n = e->NewStringUTF(name.c_str());
    jstring v = e->NewStringUTF(value.c_str());
    jobject old = e->CallStaticObjectMethod(system, set, n, v);
    ASSERT_FALSE(e->ExceptionCheck());
    // setProperty() returns the previous value, null if there was none. Local references are
    // released by hand because this thread does not return to Java, which would free them.
    if (old) e->DeleteLocalRef(old);
    e->DeleteLocalRef(v);
    e->DeleteLocalRef(n);
    e->DeleteLocalRef(system);
}

PeerFolders::PeerFolders() {
    setJavaProperty(host::JvmHost::kDataDirProperty, data());
    setJavaProperty(host::JvmHost::kCacheDirProperty, cache());
    setJavaProperty(host::JvmHost::kPatchDirProperty, patch());
    setJavaProperty(host::JvmHost::kPatchSourceProperty, patchSource());
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace bridge_test
