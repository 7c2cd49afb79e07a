/*
 * Finds the calling thread's JNI environment, turns pending Java exceptions into log lines, and
 * moves text between Java strings, std::string and malloc'd C strings. The only state shared
 * between calls is gVm: setJavaVM must have stored a VM before currentEnv can succeed, and the
 * environment it returns is what the other JNI helpers work through. clearPendingException
 * describes an exception with callStringMethod and firstFrame, which clear whatever goes wrong on
 * their own way, so describing one failure does not leave another pending.
 */
#include "bridge/JniSupport.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bridge/TextConversion.h"
#include "engine/base/Log.h"

#ifndef BC_PEER_PACKAGE
#error "BC_PEER_PACKAGE must be set by the build (platform/java: BC_PEER_PACKAGE)"
#endif

namespace bridge {
namespace {

// Atomic because the thread that loads the library stores it while other threads may read it.
std::atomic<JavaVM*> gVm{nullptr};

// Calls a no-argument String method of `object`; "" (exceptions cleared) when anything fails.
std::string callStringMethod(JNIEnv* env, jobject object, const char* name) {
    std::string out;
    jclass cls = env->GetObjectClass(object);
    // A missing method gives null and leaves a NoSuchMethodError pending, which the check further
    // down clears.
    jmethodID method = cls ? env->GetMethodID(cls, name, "()Ljava/lang/String;") : nullptr;
    if (method) {
        auto text = static_cast<jstring>(env->CallObjectMethod(object, method));
        if (!env->ExceptionCheck() && text) out = toStdString(env, text);
        // Local references are deleted by hand because a natively attached thread has no return to
        // Java that would free them. JNI allows this call even while an exception is pending.
        if (text) env->DeleteLocalRef(text);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (cls) env->DeleteLocalRef(cls);
    return out;
}

// "at Class.method(File.java:12)" of the throwable's first stack frame; "" when there is none.
std::string firstFrame(JNIEnv* env, jthrowable error) {
    std::string out;
    jclass cls = env->GetObjectClass(error);
    jmethodID method = cls ? env->GetMethodID(cls, "getStackTrace", "()[Ljava/lang/StackTraceElement;") : nullptr;
    if (method) {
        auto frames = static_cast<jobjectArray>(env->CallObjectMethod(error, method));
        // The exception check comes first because GetArrayLength must not be called with one
        // pending. The length check covers a throwable that carries no stack trace.
        if (!env->ExceptionCheck() && frames && env->GetArrayLength(frames) > 0) {
            jobject frame = env->GetObjectArrayElement(frames, 0);
            // The leading space lets the caller append this directly, as in "java.lang.Error: x at
            // Foo.bar(Foo.java:12)".
            if (!env->ExceptionCheck() && frame) out = " at " + callStringMethod(env, frame, "toString");
            if (frame) env->DeleteLocalRef(frame);
        }
        if (frames) env->DeleteLocalRef(frames);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (cls) env->DeleteLocalRef(cls);
    return out;
}

}  // namespace

void setJavaVM(JavaVM* vm) { gVm.store(vm); }

JavaVM* javaVM() { return gVm.load(); }

const char* peerPackage() { return BC_PEER_PACKAGE; }

std::string peerClassPath(const char* className) { return std::string(BC_PEER_PACKAGE) + "/" + className; }

JNIEnv* currentEnv(const char* tag) {
    JavaVM* vm = javaVM();
    if (!vm) {
        ENG_LOGD(tag, "Java VM is not available");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (rc == JNI_OK && env) return env;
    // Only a thread unknown to the VM is attached; any other failure ends in the log lines below,
    // where a version mismatch writes two.
    if (rc == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK && env) return env;
        ENG_LOGD(tag, "Failed to get the environment using AttachCurrentThread()");
        return nullptr;
    }
    if (rc == JNI_EVERSION) ENG_LOGD(tag, "JNI interface version 1.4 not supported");
    ENG_LOGD(tag, "Failed to get the environment using GetEnv()");
    return nullptr;
}

bool clearPendingException(JNIEnv* env, const char* tag, const char* what) {
    // A null environment answers false, so the result of currentEnv can be passed on unchecked.
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Cleared before the description is built, since toString and getStackTrace cannot be called
    // while an exception is pending. The local reference taken above keeps the throwable
    // reachable.
    env->ExceptionClear();
    std::string description = "(no description)";
    if (error) {
        std::string text = callStringMethod(env, error, "toString");
        if (!text.empty()) description = text;
        description += firstFrame(env, error);
        env->DeleteLocalRef(error);
    }
    ENG_LOGD(tag, "Java exception in %s, cleared: %s", what, description.c_str());
    return true;
}

std::string toStdString(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    jsize length = env->GetStringLength(text);
    if (length <= 0) return "";
    std::vector<jchar> units(static_cast<size_t>(length));
    // Copies into our own buffer, so there is nothing to release. Converting from UTF-16 also
    // avoids JNI's modified UTF-8, which encodes such characters and U+0000 differently.
    env->GetStringRegion(text, 0, length, units.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "";
    }
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    return utf16ToUtf8(reinterpret_cast<const char16_t*>(units.data()), units.size());
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string units = utf8ToUtf16(text);
    // The length is passed explicitly, so the units need no terminator.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Null is remembered separately because toStdString gives "" for a null string and for an empty
// one.
JavaText::JavaText(JNIEnv* env, jstring text) : text_(toStdString(env, text)), null_(text == nullptr) {}

char* newCString(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (!out) return nullptr;
    // Copies by size, zero bytes included, but adoptCString reads only up to the first one: "ab",
    // a zero and "cd" come back as "ab".
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return out;
}

std::string adoptCString(char* text) {
    if (!text) return "";
    std::string out(text);
    // The text must come from malloc, as newCString's does, and must not be used by the caller
    // afterwards.
    std::free(text);
    return out;
}

}  // namespace bridge
