/*
 * Passes download requests to the Java peer and hands its reports back to C++ listeners. A request
 * goes from a method through a KwGCP function to bridge::callPeer, whose fallback argument is the
 * answer when the peer cannot be reached. The outcome travels separately: the peer calls the
 * native function listed by kwGameContentProxyNatives, which passes it to the shared instance and
 * on to the handlers. What download returns is therefore not the outcome; that comes as a report
 * for the URL.
 */
#include "bridge/KwGameContentProxy.h"

#include <algorithm>

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"

namespace {

const char* const kTag = "KwGameContentProxy";
const char* const kClass = "KwGameContentProxy";
constexpr const char* kStringToBool = "(Ljava/lang/String;)Z";
constexpr const char* kStringToInt = "(Ljava/lang/String;)I";

}  // namespace

KwGameContentProxy* KwGameContentProxy::sharedInstance() {
    static KwGameContentProxy* instance = new KwGameContentProxy();
    return instance;
}

bool KwGameContentProxy::download(const std::string& url, const std::string& path, bool force) {
    return KwGCPDownloadJNI(url.c_str(), path.c_str(), force);
}

bool KwGameContentProxy::cancelDownload(const std::string& url) { return KwGCPCancelDownloadJNI(url.c_str()); }

bool KwGameContentProxy::deleteFile(const std::string& url) { return KwGCPDeleteFileJNI(url.c_str()); }

bool KwGameContentProxy::cancelAllDownloads() { return KwGCPCancelAllDownloadsJNI(); }

std::string KwGameContentProxy::getFilePathFromUrl(const std::string& url) {
    // Takes over the malloc'd copy that the C function returns, so no caller of this method has to
    // free it.
    return bridge::adoptCString(KwGCPGetFilePathFromUrlJNI(url.c_str()));
}

int KwGameContentProxy::getContentSize(const std::string& url) { return KwGCPGetContentSizeJNI(url.c_str()); }

int KwGameContentProxy::getDownloadedSize(const std::string& url) { return KwGCPgetDownloadedSize(url.c_str()); }

void KwGameContentProxy::addHandler(KwGameContentProxyHandler* handler) {
    // A handler listed twice would hear each report twice; null is refused because reports call
    // through the pointer unchecked.
    if (handler && std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
        handlers_.push_back(handler);
    }
}

void KwGameContentProxy::removeHandler(KwGameContentProxyHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

void KwGameContentProxy::onKwGameContentProxyDownloadState(const char* url, uint64_t done, uint64_t total,
                                                           DownloadState state) {
    // A handler may add or remove handlers while it runs.
    const std::vector<KwGameContentProxyHandler*> snapshot = handlers_;
    for (KwGameContentProxyHandler* handler : snapshot) {
        // Checked against the live list before each call, since a removed handler may already be
        // destroyed. With A, B and C listed, if A removes B and adds D, this report goes to A and
        // C; D hears the next one.
        if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) continue;
        handler->onKwGameContentProxyDownloadState(url, done, total, state);
    }
}

// C-linkage operations ------------------------------------------------------------------------------------

bool KwGCPDownloadJNI(const char* url, const char* path, bool force) {
    return bridge::callPeer(kTag, kClass, "download", "(Ljava/lang/String;Ljava/lang/String;Z)Z", false, url, path,
                            force);
}

bool KwGCPCancelDownloadJNI(const char* url) {
    return bridge::callPeer(kTag, kClass, "cancelDownload", kStringToBool, false, url);
}

bool KwGCPDeleteFileJNI(const char* url) { return bridge::callPeer(kTag, kClass, "deleteFile", kStringToBool, false, url); }

bool KwGCPCancelAllDownloadsJNI() { return bridge::callPeer(kTag, kClass, "cancelAllDownloads", "()Z", false); }

char* KwGCPGetFilePathFromUrlJNI(const char* url) {
    return bridge::newCString(bridge::callPeer(kTag, kClass, "getFilePathFromUrl",
                                               "(Ljava/lang/String;)Ljava/lang/String;", std::string(), url));
}

int KwGCPGetContentSizeJNI(const char* url) {
    return bridge::callPeer(kTag, kClass, "getContentSize", kStringToInt, int32_t{0}, url);
}

// The peer's method name is spelled this way.
int KwGCPgetDownloadedSize(const char* url) {
    // JNI looks methods up by exact name, so correcting the spelling on this side alone would make
    // the lookup fail.
    return bridge::callPeer(kTag, kClass, "getDonwloadedSize", kStringToInt, int32_t{0}, url);
}

// Native method of the peer class ---------------------------------------------------------------------------

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameContentProxy, onKwGameContentProxyDownloadState)(
    JNIEnv* env, jclass, jstring url, jlong done, jlong total, jint state) {
    // Must outlive the report: handlers get a pointer into this text and have to copy the URL if
    // they keep it.
    bridge::JavaText text(env, url);
    // Java's long is signed, so a negative count turns into a huge one: -1 arrives as
    // 18446744073709551615.
    KwGameContentProxy::sharedInstance()->onKwGameContentProxyDownloadState(
        text.c_str(), static_cast<uint64_t>(done), static_cast<uint64_t>(total), state);
}

namespace bridge {

PeerNatives kwGameContentProxyNatives() {
    // Static because the returned PeerNatives keeps pointing at it. The signature lists the native
    // function's parameters after the class: a string, two longs (J) and an int (I).
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onKwGameContentProxyDownloadState"), const_cast<char*>("(Ljava/lang/String;JJI)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameContentProxy, onKwGameContentProxyDownloadState))},
    };
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge
