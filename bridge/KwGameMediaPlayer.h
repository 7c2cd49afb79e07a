// The platform's full-screen movie player. Its play states (the platform's numbers; the desktop peer
// reports 1 playing, 2 finished, 3 skipped, -1 the movie cannot be played) go to the one handler set.
#pragma once

#include <string>

#include "bridge/KwGameMediaPlayerEventHandler.h"

class KwGameMediaPlayer {
  public:
    static KwGameMediaPlayer* sharedInstance();
    virtual ~KwGameMediaPlayer() = default;

    void initPlayer(bool flag);
    void releasePlayer();
    /// Plays the movie at `path`; `skippable` lets the player skip it.
    void playMovie(const std::string& path, bool skippable);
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

extern "C" {
void KwGMPInitPlayerJNI(bool flag);
void KwGMPReleasePlayerJNI();
void KwGMPPlayMovieJNI(const char* path, bool skippable);
void KwGMPSetHandlerJNI(KwGameMediaPlayerEventHandler* handler);
}
