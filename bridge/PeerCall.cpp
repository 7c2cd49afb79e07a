#include "bridge/PeerCall.h"

#include "engine/base/Log.h"

namespace bridge {

PeerCall::PeerCall(const char* tag, const char* className, const char* method, const char* signature)
    : tag_(tag), methodName_(method) {
    env_ = currentEnv(tag);
    if (!env_) return;
    // An exception left by someone else's call would make the lookups below fail or misreport.
    clearPendingException(env_, tag, "an earlier call");
    std::string path = peerClassPath(className);
    class_ = env_->FindClass(path.c_str());
    if (!class_) {
        env_->ExceptionClear();  // NoClassDefFoundError: the log line below says it all
        ENG_LOGD(tag, "Failed to find class of %s", path.c_str());
        return;
    }
    method_ = env_->GetStaticMethodID(class_, method, signature);
    if (!method_) {
        env_->ExceptionClear();  // NoSuchMethodError
        ENG_LOGD(tag, "Failed to find static method id of %s", method);
    }
}

PeerCall::~PeerCall() {
    if (!env_) return;
    for (jobject local : locals_) env_->DeleteLocalRef(local);
    if (class_) env_->DeleteLocalRef(class_);
}

jvalue PeerCall::arg(const std::string& text) {
    jvalue v;
    v.l = nullptr;
    if (!argumentsMade_) return v;
    jstring s = newJavaString(env_, text);
    if (!s) {
        argumentsMade_ = false;
        return v;
    }
    locals_.push_back(s);
    v.l = s;
    return v;
}

jvalue PeerCall::arg(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    return v;
}

jvalue PeerCall::arg(int32_t value) {
    jvalue v;
    v.i = value;
    return v;
}

jvalue PeerCall::arg(double value) {
    jvalue v;
    v.d = value;
    return v;
}

jvalue PeerCall::arg(uint64_t value) {
    jvalue v;
    v.j = static_cast<jlong>(value);
    return v;
}

jvalue PeerCall::arg(const std::vector<std::string>& texts) {
    jvalue v;
    v.l = nullptr;
    if (!argumentsMade_) return v;
    jclass stringClass = env_->FindClass("java/lang/String");
    jobjectArray array =
        stringClass ? env_->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr) : nullptr;
    if (stringClass) env_->DeleteLocalRef(stringClass);
    if (!array) {
        argumentsMade_ = false;
        return v;
    }
    locals_.push_back(array);
    for (size_t i = 0; i < texts.size(); ++i) {
        jstring s = newJavaString(env_, texts[i]);
        if (!s) {
            argumentsMade_ = false;
            return v;
        }
        env_->SetObjectArrayElement(array, static_cast<jsize>(i), s);
        env_->DeleteLocalRef(s);
        if (env_->ExceptionCheck()) {
            argumentsMade_ = false;
            return v;
        }
    }
    v.l = array;
    return v;
}

bool PeerCall::finish() {
    return !clearPendingException(env_, tag_, methodName_);
}

std::string PeerCall::text(jobject result) {
    if (!result) return "";
    locals_.push_back(result);
    return toStdString(env_, static_cast<jstring>(result));
}

}  // namespace bridge
