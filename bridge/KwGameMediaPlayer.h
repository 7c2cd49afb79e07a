// The platform's full-screen movie player. Its play states (the platform's numbers; the desktop peer
// reports 1 playing, 2 finished, 3 skipped, -1 the movie cannot be played) go to the one handler set.
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// makes them do nothing.
#pragma once

#include <string>

#include "bridge/KwGameMediaPlayerEventHandler.h"

class KwGameMediaPlayer {
  public:
    /// The one instance, made on first use and never deleted.
    static KwGameMediaPlayer* sharedInstance();
    virtual ~KwGameMediaPlayer() = default;

    /// Prepares the player (the flag is passed to the peer) and frees it.
    void initPlayer(bool flag);
    void releasePlayer();
    /// Plays the movie at `path`; `skippable` lets the player skip it.
    void playMovie(const std::string& path, bool skippable);
    /// The one receiver of play states (not owned; null drops them), kept by the C-linkage setter.
    void setHandler(KwGameMediaPlayerEventHandler* handler);
    KwGameMediaPlayerEventHandler* getHandler() const;

    // No effect on this platform.
    void pause() {}
    void resume() {}
    void playNPKMovie(const std::string& package, const std::string& path) { (void)package, (void)path; }
    void setVolume(float volume) { (void)volume; }
    double getTotalPlayTime() { return 0; }
    double getCurrentPlayTime() { return 0; }

    /// A report from the peer: forwarded to the handler, dropped without one.
    void onKwGameMediaPlayerPlayState(int state);

  private:
    KwGameMediaPlayer() = default;
};

// C-linkage operations: each is one call of the Java peer, except the handler setter, which stores the
// handler here; the methods above call them.
extern "C" {
void KwGMPInitPlayerJNI(bool flag);
void KwGMPReleasePlayerJNI();
void KwGMPPlayMovieJNI(const char* path, bool skippable);
void KwGMPSetHandlerJNI(KwGameMediaPlayerEventHandler* handler);
}
