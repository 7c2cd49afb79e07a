/*
 * Schedules and cancels notifications by handing each operation to the Java peer. Nothing is
 * remembered here, so the id given when adding is the only way to cancel a single notification
 * later. No result comes back to the caller.
 */
#include "bridge/KwGameLocalPush.h"

#include "bridge/PeerCall.h"

namespace {

const char* const kTag = "KwGameLocalPush";
const char* const kClass = "KwGameLocalPush";

}  // namespace

KwGameLocalPush* KwGameLocalPush::sharedInstance() {
    static KwGameLocalPush* instance = new KwGameLocalPush();
    return instance;
}

void KwGameLocalPush::addLocalPush(KwGameLocalPushItem& item) {
    // The item is only read. Its delay is passed on unchecked and counts from now, so 3600 means
    // an hour ahead.
    KwGLAddLocalPush(item.id.c_str(), item.title.c_str(), item.message.c_str(), item.afterSeconds);
}

void KwGameLocalPush::removeLocalPush(const std::string& id) {
    KwGLPRemoveLocalPush(id.c_str());
}

void KwGameLocalPush::removeAllLocalPushes() {
    KwGLPRemoveAllLocalPushes();
}

void KwGLAddLocalPush(const char* id, const char* title, const char* message, int afterSeconds) {
    // The signature fixes the order as id, title, message, seconds.
    bridge::callPeerVoid(kTag, kClass, "addLocalPush",
                         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", id, title, message,
                         int32_t{afterSeconds});
}

void KwGLPRemoveLocalPush(const char* id) {
    bridge::callPeerVoid(kTag, kClass, "removeLocalPush", "(Ljava/lang/String;)V", id);
}

void KwGLPRemoveAllLocalPushes() {
    bridge::callPeerVoid(kTag, kClass, "removeAllLocalPushes", "()V");
}
