#include "bridge/KwGamePush.h"

#include "bridge/PeerCall.h"

namespace {

const char* const kTag = "KwGamePush";
const char* const kClass = "KwGamePush";

}  // namespace

KwGamePush* KwGamePush::sharedInstance() {
    static KwGamePush* instance = new KwGamePush();
    return instance;
}

void KwGamePush::setBadgeNumber(int count) { KwGPSetBadgeCnt(count); }

void KwGamePush::clearBadgeNumber() { KwGPSetBadgeCnt(0); }

void KwGamePush::registerService() { KwGPRegisterService(); }

void KwGamePush::unregisterService() { KwGPUnregisterService(); }

void KwGPSetBadgeCnt(int count) { bridge::callPeerVoid(kTag, kClass, "setBadgeCnt", "(I)V", int32_t{count}); }

void KwGPRegisterService() { bridge::callPeerVoid(kTag, kClass, "registerPush", "()V"); }

void KwGPUnregisterService() { bridge::callPeerVoid(kTag, kClass, "unregisterPush", "()V"); }
