// One call of a peer's static Java method, done the same way by every bridge operation: get the VM and
// the thread's environment, find the peer class under the peer package and the static method by name
// and exact signature, convert the arguments, call, convert the result, release every local reference.
// Any failure (no VM, no environment, class or method missing, a Java exception) answers the
// operation's failure value and writes debug lines tagged with the bridge class's name.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/JniSupport.h"

namespace bridge {

/// The steps of one peer call, for callPeer and callPeerVoid below; one per call, on the calling thread.
class PeerCall {
public:
    /// Looks the peer up; ready() tells whether the call can go ahead.
    PeerCall(const char* tag, const char* className, const char* method, const char* signature);
    /// Deletes the local references made for the call and the class reference.
    ~PeerCall();
    PeerCall(const PeerCall&) = delete;
    PeerCall& operator=(const PeerCall&) = delete;

    /// Whether the class and method were found; the environment, class and method of the call.
    bool ready() const { return method_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass peerClass() const { return class_; }
    jmethodID method() const { return method_; }

    /// Argument conversion. Strings become new Java strings that live until the call object goes.
    jvalue arg(const std::string& text);
    jvalue arg(const char* text) { return arg(std::string(text ? text : "")); }
    jvalue arg(bool value);
    jvalue arg(int32_t value);
    jvalue arg(double value);
    jvalue arg(uint64_t value);
    /// A Java String[] of the texts, in order.
    jvalue arg(const std::vector<std::string>& texts);
    /// False when an argument could not be made (an exception is then pending; finish() clears it).
    bool argumentsMade() const { return argumentsMade_; }

    /// After the Java call: a pending exception is described to the debug log and cleared. Answers whether
    /// the call went through without one.
    bool finish();
    /// A Java string result as UTF-8 (the local reference is released with the call).
    std::string text(jobject result);

private:
    const char* tag_;
    const char* methodName_;
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
    bool argumentsMade_ = true;
    std::vector<jobject> locals_;
};

/// Calls the static method `method` with `signature` of the peer class `className` and converts its
/// result to R (void, bool, int32_t, int64_t, uint64_t, double or std::string). Answers `failure` when
/// any step fails.
template <class R, class... Args>
R callPeer(const char* tag, const char* className, const char* method, const char* signature, R failure,
           Args... args) {
    PeerCall call(tag, className, method, signature);
    if (!call.ready()) return failure;
    jvalue values[sizeof...(Args) + 1] = {call.arg(args)...};
    if (!call.argumentsMade()) {
        call.finish();
        return failure;
    }
    JNIEnv* env = call.env();
    R result = failure;
    if constexpr (std::is_same_v<R, bool>) {
        result = env->CallStaticBooleanMethodA(call.peerClass(), call.method(), values) == JNI_TRUE;
    } else if constexpr (std::is_same_v<R, int32_t>) {
        result = env->CallStaticIntMethodA(call.peerClass(), call.method(), values);
    } else if constexpr (std::is_same_v<R, int64_t> || std::is_same_v<R, uint64_t>) {
        result = static_cast<R>(env->CallStaticLongMethodA(call.peerClass(), call.method(), values));
    } else if constexpr (std::is_same_v<R, double>) {
        result = env->CallStaticDoubleMethodA(call.peerClass(), call.method(), values);
    } else {
        static_assert(std::is_same_v<R, std::string>, "unsupported peer result type");
        jobject object = env->CallStaticObjectMethodA(call.peerClass(), call.method(), values);
        if (!env->ExceptionCheck()) result = call.text(object);
        else if (object) env->DeleteLocalRef(object);
    }
    return call.finish() ? result : failure;
}

/// The same for a method that answers nothing. Answers whether the call went through.
template <class... Args>
bool callPeerVoid(const char* tag, const char* className, const char* method, const char* signature,
                  Args... args) {
    PeerCall call(tag, className, method, signature);
    if (!call.ready()) return false;
    jvalue values[sizeof...(Args) + 1] = {call.arg(args)...};
    if (!call.argumentsMade()) {
        call.finish();
        return false;
    }
    call.env()->CallStaticVoidMethodA(call.peerClass(), call.method(), values);
    return call.finish();
}

}  // namespace bridge
