// A process with a Java VM of its own, for the bridge tests that cannot share the test process's VM (a
// VM cannot be restarted, nor given another class path, in one process).
//
//   bridge_child <scenario> <peers jar> <data folder>
//
// Prints "name=value" lines for the test to check, and every log line as "log<TAB>tag<TAB>message".
// Scenarios:
//   faulty         with a peer set where KwGameProperty is missing and KwGameAppLaunch lacks a method
//                  and throws
//   persist-write  stores one value of each type
//   persist-read   reads them back
//   by-name        loads the library through System.loadLibrary instead of calling JNI_OnLoad, so the VM
//                  links the native methods by their exported names; then runs a patcher report
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bridge/JniSupport.h"
#include "bridge/KwGameAppLaunch.h"
#include "bridge/KwGamePatcher.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"
#include "bridge/PeerLoop.h"
#include "engine/base/Log.h"
#include "platform/desktop/JvmHost.h"

namespace {

void put(const char* name, const std::string& value) { std::printf("%s=%s\n", name, value.c_str()); }
void put(const char* name, long long value) { put(name, std::to_string(value)); }
void put(const char* name, int value) { put(name, std::to_string(value)); }
void put(const char* name, double value) { put(name, std::to_string(value)); }

class PopupRecorder : public KwGamePatcherHandler {
public:
    std::string onKwPatcherCheckToBeUpdatedFile(const char*) override { return ""; }
    void onKwPatcherEventPopupClosed(bool shown) override { closed = shown ? 1 : 0; }
    void onKwPatcherPatchComplete() override {}
    void onKwPatcherDownloadStatus(float) override {}
    void onKwPatcherFirstTimeAppInstall() override {}
    int closed = -1;
};

int faulty() {
    KwGameProperty* property = KwGameProperty::sharedInstance();
    property->setInt("k", 5);
    put("getInt", property->getInt("k", 7));
    put("getBool", static_cast<long long>(property->getBool("k", true)));
    put("getDouble", property->getDouble("k", 2.5));
    put("getString", "[" + property->getString("k", "def") + "]");

    KwGameAppLaunch::AppLaunchInfo info{"googlemarket", "com.other.app", "otherapp", "123"};
    KwGameAppLaunch* launch = KwGameAppLaunch::sharedInstance();
    put("getProperPkgName", "[" + launch->getProperPkgName(info) + "]");
    put("isInstalled", static_cast<long long>(launch->isInstalled(info)));
    put("installApp", static_cast<long long>(launch->installApp(info)));
    put("runApp", static_cast<long long>(launch->runApp(info)));
    // The rest of the peer set still answers.
    put("appVersionKnown", static_cast<long long>(!KwGameUtils::sharedInstance()->getAppVersion().empty()));
    return 0;
}

int persistWrite() {
    KwGameProperty* p = KwGameProperty::sharedInstance();
    p->setBool("flag", true);
    p->setString("name", "\xEB\xB2\x84\xEB\xB8\x94 climb \xF0\x9F\x8E\x88");  // Korean and an emoji
    p->setInt("count", -42);
    p->setDouble("ratio", 0.375);
    return 0;
}

int persistRead() {
    KwGameProperty* p = KwGameProperty::sharedInstance();
    put("flag", static_cast<long long>(p->getBool("flag", false)));
    put("name", p->getString("name", "none"));
    put("count", p->getInt("count", 0));
    put("ratio", p->getDouble("ratio", 0));
    put("unset", p->getInt("never-set", 7));
    return 0;
}

int byName(JavaVM* vm) {
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    std::string shellPath = bridge::peerClassPath("Shell");
    jclass shell = env->FindClass(shellPath.c_str());
    jmethodID load = shell ? env->GetStaticMethodID(shell, "loadLibrary", "(Ljava/lang/String;)Z") : nullptr;
    if (!load) {
        env->ExceptionClear();
        put("loaded", 0LL);
        return 1;
    }
    jstring name = env->NewStringUTF(bridge::kLibraryName);
    jboolean loaded = env->CallStaticBooleanMethod(shell, load, name);
    bridge::clearPendingException(env, "bridge_child", "loadLibrary");
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(shell);
    put("loaded", static_cast<long long>(loaded == JNI_TRUE));
    put("vmHandedOver", static_cast<long long>(bridge::javaVM() == vm));

    PopupRecorder recorder;
    KwGamePatcher::sharedInstance()->setHandlerImpl(&recorder);
    KwGamePatcher::sharedInstance()->showEvents();
    put("drained", static_cast<long long>(bridge::drainPeerCallbacks()));
    put("popupClosed", static_cast<long long>(recorder.closed));
    KwGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s faulty|persist-write|persist-read|by-name <peers jar> <data folder>\n",
                     argv[0]);
        return 2;
    }
    const std::string scenario = argv[1];
    eng::setLogSink([](eng::LogLevel, const std::string& tag, const std::string& message) {
        std::printf("log\t%s\t%s\n", tag.c_str(), message.c_str());
    });

    host::JvmHost jvm;
    std::string error;
    if (!jvm.start(argv[2], {"-Xcheck:jni", host::JvmHost::propertyOption(host::JvmHost::kDataDirProperty, argv[3])},
                   &error)) {
        std::fprintf(stderr, "cannot start the VM: %s\n", error.c_str());
        return 3;
    }
    if (scenario != "by-name") JNI_OnLoad(jvm.vm(), nullptr);

    int rc = 2;
    if (scenario == "faulty") rc = faulty();
    else if (scenario == "persist-write") rc = persistWrite();
    else if (scenario == "persist-read") rc = persistRead();
    else if (scenario == "by-name") rc = byName(jvm.vm());
    std::fflush(stdout);
    bridge::setJavaVM(nullptr);
    jvm.shutdown();
    return rc;
}
