// The platform's streamed audio player, for long songs (the shop's preview songs). No state, no reports.
// Every operation calls the Java peer on the calling thread (the main thread); a peer that cannot be
// reached makes the call do nothing.
#pragma once

#include <string>

/// One instance, never deleted.
class KwGameAudioPlayer {
  public:
    /// The one instance, made on first use.
    static KwGameAudioPlayer* sharedInstance();
    virtual ~KwGameAudioPlayer() = default;

    /// Plays the song file `path`, once or looping; release() stops it and frees the player.
    void playAudio(const std::string& path, bool loop);
    void release();
    /// Pauses and resumes the song.
    void pause();
    void resume();
    /// Seconds; -1.0 when the peer cannot be reached.
    double getTotalPlayTime();
    double getCurrentPlayTime();
    /// 0 (silent) to 1.
    void setVolume(float volume);

  private:
    KwGameAudioPlayer() = default;
};

// C-linkage operations: each is one call of the Java peer; the methods above call them.
extern "C" {
void KwGAPPlayAudio(const char* path, bool loop);
void KwGAPRelease();
void KwGAPPause();
void KwGAPResume();
double KwGAPGetTotalPlayTime();
double KwGAPGetCurrentPlayTime();
void KwGAPSetVolume(float volume);
}
