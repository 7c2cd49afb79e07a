// The JNI ground every bridge class stands on. The bridge keeps exactly one thing between calls: the
// process's Java VM, handed over when the library loads. Everything else (environment, class, method,
// strings) is looked up per call and released before the call returns.
#pragma once

#include <jni.h>

#include <string>

// The exported name of a peer's native method: Java_<mangled package>_<class>_<method>. The package
// comes from the build (BC_PEER_PACKAGE_JNI, set with BC_PEER_PACKAGE).
#define BRIDGE_JNI_NAME_CAT(pkg, cls, method) Java_##pkg##_##cls##_##method
#define BRIDGE_JNI_NAME_EXPAND(pkg, cls, method) BRIDGE_JNI_NAME_CAT(pkg, cls, method)
#define BRIDGE_JNI_NAME(cls, method) BRIDGE_JNI_NAME_EXPAND(BC_PEER_PACKAGE_JNI, cls, method)
// Kept through static linking and visible to the VM's by-name lookup in the executable.
#define BRIDGE_JNI_EXPORT extern "C" JNIEXPORT __attribute__((used))

namespace bridge {

/// The JNI version the bridge asks every thread's environment for.
constexpr jint kJniVersion = JNI_VERSION_1_4;

/// Keeps the process's VM (null forgets it). Called from JNI_OnLoad and JNI_OnUnload.
void setJavaVM(JavaVM* vm);
/// The VM kept by setJavaVM; null before the library loaded or after it unloaded.
JavaVM* javaVM();

/// The peer package path as the build set it ("com/bubbleclimb/peers").
const char* peerPackage();
/// The JNI path of the peer class `className`: the package path, '/', the class name.
std::string peerClassPath(const char* className);

/// The calling thread's environment, attaching the thread when the VM does not know it (it then stays
/// attached). Null, with the reason in the debug log under `tag`, when there is no VM or no environment.
JNIEnv* currentEnv(const char* tag);

/// When a Java exception is pending: writes it (its toString and where it was thrown) to the debug log
/// under `tag` and clears it. Answers whether one was pending.
bool clearPendingException(JNIEnv* env, const char* tag, const char* what);

/// A Java string's text as UTF-8 ("" for null). Clears an exception the conversion raised.
std::string toStdString(JNIEnv* env, jstring text);
/// A new local Java string with `text` (UTF-8); null, with an exception pending, when it cannot be made.
jstring newJavaString(JNIEnv* env, const std::string& text);

/// A Java string argument of a native callback, converted for the duration of the callback: c_str() is
/// null for a null Java string.
class JavaText {
public:
    JavaText(JNIEnv* env, jstring text);
    const char* c_str() const { return null_ ? nullptr : text_.c_str(); }
    const std::string& str() const { return text_; }

private:
    std::string text_;
    bool null_;
};

/// A fresh malloc'd copy of `text` for a C-linkage result; the caller owns it and frees it with free().
char* newCString(const std::string& text);
/// Takes over a C-linkage string result: copies it and frees it ("" for null).
std::string adoptCString(char* text);

}  // namespace bridge
