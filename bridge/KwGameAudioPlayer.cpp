/*
 * Forwards playback commands to the Java peer's audio player. Each method calls its KwGAP
 * function, which names the peer method and its JNI signature; no playback state is kept on this
 * side, so both times are asked of the peer on every call.
 */
#include "bridge/KwGameAudioPlayer.h"

#include "bridge/PeerCall.h"

namespace {

const char* const kTag = "KwGameAudioPlayer";
const char* const kClass = "KwGameAudioPlayer";

}  // namespace

KwGameAudioPlayer* KwGameAudioPlayer::sharedInstance() {
    static KwGameAudioPlayer* instance = new KwGameAudioPlayer();
    return instance;
}

void KwGameAudioPlayer::playAudio(const std::string& path, bool loop) {
    KwGAPPlayAudio(path.c_str(), loop);
}

void KwGameAudioPlayer::release() {
    KwGAPRelease();
}

void KwGameAudioPlayer::pause() {
    KwGAPPause();
}

void KwGameAudioPlayer::resume() {
    KwGAPResume();
}

double KwGameAudioPlayer::getTotalPlayTime() {
    return KwGAPGetTotalPlayTime();
}

double KwGameAudioPlayer::getCurrentPlayTime() {
    return KwGAPGetCurrentPlayTime();
}

void KwGameAudioPlayer::setVolume(float volume) {
    KwGAPSetVolume(volume);
}

void KwGAPPlayAudio(const char* path, bool loop) {
    bridge::callPeerVoid(kTag, kClass, "playAudio", "(Ljava/lang/String;Z)V", path, loop);
}

void KwGAPRelease() {
    bridge::callPeerVoid(kTag, kClass, "release", "()V");
}

void KwGAPPause() {
    bridge::callPeerVoid(kTag, kClass, "pause", "()V");
}

void KwGAPResume() {
    bridge::callPeerVoid(kTag, kClass, "resume", "()V");
}

double KwGAPGetTotalPlayTime() {
    // The fallback is negative so that an unreachable peer can be told from a real time of 0
    // seconds.
    return bridge::callPeer(kTag, kClass, "getTotalPlayTime", "()D", -1.0);
}

double KwGAPGetCurrentPlayTime() {
    return bridge::callPeer(kTag, kClass, "getCurrentPlayTime", "()D", -1.0);
}

void KwGAPSetVolume(float volume) {
    // The signature's D is a Java double, so the float is widened to match it.
    bridge::callPeerVoid(kTag, kClass, "setVolume", "(D)V", static_cast<double>(volume));
}
