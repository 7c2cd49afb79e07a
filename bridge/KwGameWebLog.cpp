#include "bridge/KwGameWebLog.h"

#include <cstdarg>

#include "bridge/PeerCall.h"

namespace {

const char* const kTag = "KwGameWebLog";
const char* const kClass = "KwGameWebLog";

}  // namespace

KwGameWebLog* KwGameWebLog::sharedInstance() {
    static KwGameWebLog* instance = new KwGameWebLog();
    return instance;
}

void KwGameWebLog::log(const char* event, ...) {
    va_list args;
    va_start(args, event);
    for (;;) {
        const char* key = va_arg(args, const char*);
        if (!key) break;
        const char* value = va_arg(args, const char*);
        if (!value) break;
        KwGWLAddLog(key, value);
    }
    va_end(args);
    KwGWLSendLog(event);
}

void KwGWLAddLog(const char* key, const char* value) {
    bridge::callPeerVoid(kTag, kClass, "addLogArgs", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}

void KwGWLSendLog(const char* event) {
    bridge::callPeerVoid(kTag, kClass, "sendLog", "(Ljava/lang/String;)V", event);
}
