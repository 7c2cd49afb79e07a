/*
 * Keeps one presenter for the process, hands each requested box to it, and sends the answer back
 * through callPeer. Without a presenter the request is logged and nothing else happens.
 */
#include "bridge/SystemMsgBoxHost.h"

#include "bridge/PeerCall.h"
#include "engine/base/Log.h"

namespace bridge {
namespace {

SystemMsgBoxPresenter& presenter() {
    static SystemMsgBoxPresenter* instance = new SystemMsgBoxPresenter();
    return *instance;
}

}  // namespace

void setSystemMsgBoxPresenter(SystemMsgBoxPresenter p) {
    presenter() = std::move(p);
}

void presentSystemMsgBox(const SystemMsgBoxRequest& request) {
    // A copy: the presenter may replace itself while it runs.
    SystemMsgBoxPresenter current = presenter();
    if (current) {
        current(request);
    } else {
        ENG_LOGD("KwGameMsgBox", "no presenter for the box %d; it stays open", request.tag);
    }
}

bool answerSystemMsgBox(int tag, int button, const std::string& text) {
    // The arguments must follow the signature's order: two ints, then the string.
    return callPeer("KwGameMsgBox", "KwGameMsgBox", "answer", "(IILjava/lang/String;)Z", false, int32_t{tag},
                    int32_t{button}, text);
}

}  // namespace bridge
