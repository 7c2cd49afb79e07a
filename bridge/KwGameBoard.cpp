/*
 * Opens and hides the peer's board page and brings its close event back. Requests run from a
 * method through a KwGB function to the peer; the close event enters through the native function
 * listed by kwGameBoardNatives, reaches the shared instance and ends at the handler, if one is
 * set.
 */
#include "bridge/KwGameBoard.h"

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"

namespace {

const char* const kTag = "KwGameBoard";
const char* const kClass = "KwGameBoard";

}  // namespace

KwGameBoard* KwGameBoard::sharedInstance() {
    static KwGameBoard* instance = new KwGameBoard();
    return instance;
}

void KwGameBoard::showBoardPage(const std::string& a, const std::string& b, const std::string& c,
                                const std::string& d, const std::string& e, const std::string& f) {
    KwGBShowBoardPageForWriting(a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str(), f.c_str());
}

void KwGameBoard::showBoardPage(const std::string& a, const std::string& b, const std::string& c) {
    KwGBShowBoardPage(a.c_str(), b.c_str(), c.c_str());
}

void KwGameBoard::close() {
    KwGBHideBoardPage();
}

void KwGameBoard::onKwGameBoardViewClose() {
    if (handler_) handler_->onKwGameBoardViewClose();
}

// Both page functions call a peer method named showBoardPage; the number of strings in the
// signature picks the Java overload. C linkage allows no overloading, hence the two different
// names on this side.
void KwGBShowBoardPageForWriting(const char* a, const char* b, const char* c, const char* d, const char* e,
                                 const char* f) {
    bridge::callPeerVoid(kTag, kClass, "showBoardPage",
                         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                         "Ljava/lang/String;Ljava/lang/String;)V",
                         a, b, c, d, e, f);
}

void KwGBShowBoardPage(const char* a, const char* b, const char* c) {
    bridge::callPeerVoid(kTag, kClass, "showBoardPage",
                         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", a, b, c);
}

void KwGBHideBoardPage() {
    bridge::callPeerVoid(kTag, kClass, "hideBoardPage", "()V");
}

// The peer's method is static (jclass, not jobject) and carries no C++ pointer, so the report
// finds its receiver through sharedInstance.
BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameBoard, onKwGameBoardViewClose)(JNIEnv*, jclass) {
    KwGameBoard::sharedInstance()->onKwGameBoardViewClose();
}

namespace bridge {

PeerNatives kwGameBoardNatives() {
    // Static because the returned PeerNatives points into this table after the function has
    // returned.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onKwGameBoardViewClose"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameBoard, onKwGameBoardViewClose))},
    };
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge
