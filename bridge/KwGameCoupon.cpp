/*
 * Opens the peer's coupon page and returns its events to a handler. showRegisterPage gathers its
 * variable arguments into an array, which KwGCPShowRegisterPage turns into strings for one peer
 * call. Registration and close events come back through the native functions listed by
 * kwGameCouponNatives and go through the shared instance to the handler, if one is set.
 */
#include "bridge/KwGameCoupon.h"

#include <cstdarg>
#include <string>
#include <vector>

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"

namespace {

const char* const kTag = "KwGameCoupon";
const char* const kClass = "KwGameCoupon";

}  // namespace

KwGameCoupon* KwGameCoupon::sharedInstance() {
    static KwGameCoupon* instance = new KwGameCoupon();
    return instance;
}

void KwGameCoupon::showRegisterPage(const char* url, ...) {
    std::vector<const char*> arguments;
    va_list list;
    va_start(list, url);
    // A null must end the list when fewer than 99 strings are given: ("u", "a", "b", nullptr)
    // collects two. Pass a real null pointer, as a bare 0 may be narrower than what va_arg reads.
    for (int i = 0; i < kMaxPageArguments; ++i) {
        const char* s = va_arg(list, const char*);
        if (!s) break;
        arguments.push_back(s);
    }
    va_end(list);
    KwGCPShowRegisterPage(url, arguments.data(), static_cast<int>(arguments.size()));
}

void KwGameCoupon::close() {
    KwGCPHideRegisterPage();
}

void KwGameCoupon::onKwGameCouponRegister(bool ok, const char* message) {
    if (handler_) handler_->onKwGameCouponRegister(ok, message);
}

void KwGameCoupon::onKwGameCouponViewClose() {
    if (handler_) handler_->onKwGameCouponViewClose();
}

void KwGCPShowRegisterPage(const char* url, const char* const* arguments, int count) {
    std::vector<std::string> texts;
    // A null entry becomes "" so that later ones keep their positions: {"a", null, "b"} is sent as
    // "a", "", "b". A null array sends none.
    for (int i = 0; i < count && arguments; ++i) texts.emplace_back(arguments[i] ? arguments[i] : "");
    bridge::callPeerVoid(kTag, kClass, "showRegisterPage", "(Ljava/lang/String;[Ljava/lang/String;)V", url,
                         texts);
}

void KwGCPHideRegisterPage() {
    bridge::callPeerVoid(kTag, kClass, "hideRegisterPage", "()V");
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameCoupon, onKwGameCouponRegister)(JNIEnv* env, jclass,
                                                                                     jboolean ok,
                                                                                     jstring message) {
    // Owns the characters that the handler sees, so it has to live until the call below returns.
    bridge::JavaText text(env, message);
    KwGameCoupon::sharedInstance()->onKwGameCouponRegister(ok == JNI_TRUE, text.c_str());
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameCoupon, onKwGameCouponViewClose)(JNIEnv*, jclass) {
    KwGameCoupon::sharedInstance()->onKwGameCouponViewClose();
}

namespace bridge {

PeerNatives kwGameCouponNatives() {
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onKwGameCouponRegister"), const_cast<char*>("(ZLjava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameCoupon, onKwGameCouponRegister))},
        {const_cast<char*>("onKwGameCouponViewClose"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameCoupon, onKwGameCouponViewClose))},
    };
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge
