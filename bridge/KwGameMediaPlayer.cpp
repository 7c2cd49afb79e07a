/*
 * Drives the peer's movie player and passes its play states to one handler. Commands go from the
 * method through a C-linkage function to Java; states come back through the native method and the
 * shared instance. The handler lives in a file-level variable and not in the object, so the class
 * and the C-linkage setter always see the same one.
 */
#include "bridge/KwGameMediaPlayer.h"

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"

namespace {

const char* const kTag = "KwGameMediaPlayer";
const char* const kClass = "KwGameMediaPlayer";

// The one handler of the movie player, kept process-wide as the C-linkage setter stores it.
KwGameMediaPlayerEventHandler* gHandler = nullptr;  // not owned

}  // namespace

KwGameMediaPlayer* KwGameMediaPlayer::sharedInstance() {
    static KwGameMediaPlayer* instance = new KwGameMediaPlayer();
    return instance;
}

void KwGameMediaPlayer::initPlayer(bool flag) {
    KwGMPInitPlayerJNI(flag);
}

void KwGameMediaPlayer::releasePlayer() {
    KwGMPReleasePlayerJNI();
}

void KwGameMediaPlayer::playMovie(const std::string& path, bool skippable) {
    KwGMPPlayMovieJNI(path.c_str(), skippable);
}

// Goes through the C-linkage setter so that only one place writes the handler. Set null before
// deleting a handler, since the pointer is not owned and later states would still use it.
void KwGameMediaPlayer::setHandler(KwGameMediaPlayerEventHandler* handler) {
    KwGMPSetHandlerJNI(handler);
}

KwGameMediaPlayerEventHandler* KwGameMediaPlayer::getHandler() const {
    return gHandler;
}

void KwGameMediaPlayer::onKwGameMediaPlayerPlayState(int state) {
    // Read anew for each report, so a handler set while a movie plays receives the states that
    // follow.
    if (gHandler) gHandler->onKwGameMediaPlayerPlayState(state);
}

void KwGMPInitPlayerJNI(bool flag) {
    bridge::callPeerVoid(kTag, kClass, "initPlayer", "(Z)V", flag);
}

void KwGMPReleasePlayerJNI() {
    bridge::callPeerVoid(kTag, kClass, "releasePlayer", "()V");
}

void KwGMPPlayMovieJNI(const char* path, bool skippable) {
    bridge::callPeerVoid(kTag, kClass, "playMovie", "(Ljava/lang/String;Z)V", path, skippable);
}

void KwGMPSetHandlerJNI(KwGameMediaPlayerEventHandler* handler) {
    // Stays on the native side: the peer is not told and reports states whether or not a handler
    // is set.
    gHandler = handler;
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameMediaPlayer,
                                               onKwGameMediaPlayerPlayState)(JNIEnv*, jclass, jint state) {
    KwGameMediaPlayer::sharedInstance()->onKwGameMediaPlayerPlayState(state);
}

namespace bridge {

PeerNatives kwGameMediaPlayerNatives() {
    // "(I)V" is one int in and nothing back, matching the jint of the function above.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onKwGameMediaPlayerPlayState"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameMediaPlayer, onKwGameMediaPlayerPlayState))},
    };
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge
