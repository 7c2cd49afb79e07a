/*
 * Passes link and story operations on to the Java peer and keeps no state of its own. The metadata
 * gathered for a link lives in the peer, so the order of calls matters: clear, add each entry,
 * then open the link. Story posts work alike, with the link data set before the post is opened.
 * Each method goes through its C-linkage twin, and there is no handler, so a caller learns nothing
 * of how a link fared.
 */
#include "bridge/KwGameKakaoLink.h"

#include "bridge/PeerCall.h"

namespace {

const char* const kTag = "KwGameKakaoLink";
const char* const kClass = "KwGameKakaoLink";
// Shared by the calls that take exactly four texts and return nothing. A call with another number
// of arguments needs its own signature, because JNI looks the method up by it and reads as many
// arguments as it names.
constexpr const char* kFourStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace

KwGameKakaoLink* KwGameKakaoLink::sharedInstance() {
    static KwGameKakaoLink* instance = new KwGameKakaoLink();
    return instance;
}

void KwGameKakaoLink::clearMetaDatas() {
    KwGKLClearMetaDatas();
}

// Each call adds one entry, so a link with three entries takes three calls before it is opened.
void KwGameKakaoLink::addMetaData(const std::string& a, const std::string& b, const std::string& c,
                                  const std::string& d) {
    KwGKLAddMetaData(a.c_str(), b.c_str(), c.c_str(), d.c_str());
}

void KwGameKakaoLink::openAppLink(const std::string& a, const std::string& b, const std::string& c,
                                  const std::string& d) {
    KwGKLOpenAppLink(a.c_str(), b.c_str(), c.c_str(), d.c_str());
}

void KwGameKakaoLink::openAppLinkWithMsgBox(const std::string& a, const std::string& b, const std::string& c,
                                            const std::string& d, const KwGameKakaoLinkMsgBox* box) {
    // The box is handed on unchecked because the C-linkage function tests it for null, which
    // covers direct callers of that function too.
    KwGKLOpenAppLinkWithMsgBox(a.c_str(), b.c_str(), c.c_str(), d.c_str(), box);
}

bool KwGameKakaoLink::isInstalled() {
    return KwGKLIsInstalled();
}

std::string KwGameKakaoLink::getAppLaunchData() {
    // The C-linkage function returns an allocated copy, and adoptCString turns it into the
    // std::string returned here. Calling that function directly leaves the freeing to the caller.
    return bridge::adoptCString(KwGKLGetAppLaunchData());
}

void KwGameKakaoLink::clearAppLaunchData() {
    KwGKLClearAppLaunchData();
}

bool KwGameKakaoLink::isStoryInstalled() {
    return KwGKLIsStoryInstalled();
}

void KwGameKakaoLink::setStoryUrlInfo(const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& d) {
    KwGKLSetStoryUrlInfo(a.c_str(), b.c_str(), c.c_str(), d.c_str());
}

void KwGameKakaoLink::openStoryLink(const std::string& a, const std::string& b) {
    KwGKLOpenStoryLink(a.c_str(), b.c_str());
}

// C-linkage operations ------------------------------------------------------------------------------------

void KwGKLClearMetaDatas() {
    bridge::callPeerVoid(kTag, kClass, "clearMetaDatas", "()V");
}

void KwGKLAddMetaData(const char* a, const char* b, const char* c, const char* d) {
    bridge::callPeerVoid(kTag, kClass, "addMetaData", kFourStrings, a, b, c, d);
}

void KwGKLOpenAppLink(const char* a, const char* b, const char* c, const char* d) {
    bridge::callPeerVoid(kTag, kClass, "openAppLink", kFourStrings, a, b, c, d);
}

void KwGKLOpenAppLinkWithMsgBox(const char* a, const char* b, const char* c, const char* d,
                                const KwGameKakaoLinkMsgBox* box) {
    // Must come before the call below, which reads the box's four fields while building its
    // arguments.
    if (!box) return;
    // Eight texts go out: the four link arguments, then title, message, OK label and cancel label.
    // As they all have the same type, neither the compiler nor the signature notices two that are
    // swapped.
    bridge::callPeerVoid(kTag, kClass, "openAppLinkWithMsgBox",
                         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                         "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                         a, b, c, d, box->title, box->message, box->okButton, box->cancelButton);
}

bool KwGKLIsInstalled() {
    // The peer's method is called getIsInstalled, unlike the function here. The name is looked up
    // at run time, so a mismatch would not show when compiling.
    return bridge::callPeer(kTag, kClass, "getIsInstalled", "()Z", false);
}

char* KwGKLGetAppLaunchData() {
    return bridge::newCString(
        bridge::callPeer(kTag, kClass, "getAppLaunchData", "()Ljava/lang/String;", std::string()));
}

void KwGKLClearAppLaunchData() {
    bridge::callPeerVoid(kTag, kClass, "clearAppLaunchData", "()V");
}

bool KwGKLIsStoryInstalled() {
    // As above, the peer's name carries a "get" that the C-linkage name lacks.
    return bridge::callPeer(kTag, kClass, "getIsStoryInstalled", "()Z", false);
}

void KwGKLSetStoryUrlInfo(const char* a, const char* b, const char* c, const char* d) {
    bridge::callPeerVoid(kTag, kClass, "setStoryUrlInfo", kFourStrings, a, b, c, d);
}

void KwGKLOpenStoryLink(const char* a, const char* b) {
    bridge::callPeerVoid(kTag, kClass, "openStoryLink", "(Ljava/lang/String;Ljava/lang/String;)V", a, b);
}
