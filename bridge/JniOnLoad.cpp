// The library's entry points for the VM. JNI_OnLoad is what System.loadLibrary calls on Android (and the
// desktop host calls it right after creating the VM): it keeps the VM for every later bridge call,
// registers every peer's native methods and answers JNI 1.4, the version the bridge asks threads for.
// JNI_OnLoad_bubbleclimb is what the JDK calls when System.loadLibrary("bubbleclimb") finds the library
// linked into the executable: it keeps the VM only, and the VM then links the native methods by their
// exported names.
#include <jni.h>

#include <string>

#include "bridge/JniSupport.h"
#include "bridge/PeerLoop.h"
#include "bridge/PeerNatives.h"
#include "engine/base/Log.h"

namespace bridge {

size_t registerPeerNatives(JNIEnv* env) {
    size_t registered = 0;
    const PeerNatives all[] = {kwGamePatcherNatives(),     kwGameContentProxyNatives(), kwGameIAPNatives(),
                               kwGameKakaoNatives(),       kwGameIServiceAPINatives(),  kwGameMsgBoxNatives(),
                               kwGameCouponNatives(),      kwGameBoardNatives(),        kwGameImagePickerNatives(),
                               kwGameMediaPlayerNatives()};
    for (const PeerNatives& natives : all) {
        std::string path = peerClassPath(natives.className);
        jclass cls = env->FindClass(path.c_str());
        if (!cls) {
            env->ExceptionClear();
            ENG_LOGD(natives.className, "Failed to find class of %s", path.c_str());
            continue;
        }
        for (size_t i = 0; i < natives.count; ++i) {
            if (env->RegisterNatives(cls, &natives.methods[i], 1) == JNI_OK) {
                ++registered;
            } else {
                env->ExceptionClear();
                ENG_LOGD(natives.className, "Failed to register native method %s %s", natives.methods[i].name,
                         natives.methods[i].signature);
            }
        }
        env->DeleteLocalRef(cls);
    }
    return registered;
}

}  // namespace bridge

BRIDGE_JNI_EXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    bridge::setJavaVM(vm);
    JNIEnv* env = bridge::currentEnv("JNI_OnLoad");
    if (env) {
        size_t registered = bridge::registerPeerNatives(env);
        ENG_LOGD("JNI_OnLoad", "Java VM handed over; %zu native methods registered", registered);
    }
    return bridge::kJniVersion;
}

BRIDGE_JNI_EXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    bridge::setJavaVM(nullptr);
}

// A built-in library must answer at least JNI 1.8.
BRIDGE_JNI_EXPORT jint JNICALL JNI_OnLoad_bubbleclimb(JavaVM* vm, void*) {
    bridge::setJavaVM(vm);
    return JNI_VERSION_1_8;
}

BRIDGE_JNI_EXPORT void JNICALL JNI_OnUnload_bubbleclimb(JavaVM*, void*) {
    bridge::setJavaVM(nullptr);
}
