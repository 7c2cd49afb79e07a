// The platform's streamed audio player, for long songs (the shop's preview songs). No state, no reports.
#pragma once

#include <string>

class KwGameAudioPlayer {
  public:
    static KwGameAudioPlayer* sharedInstance();
    virtual ~KwGameAudioPlayer() = default;

    void playAudio(const std::string& path, bool loop);
    void release();
    void pause();
    void resume();
    /// Seconds; -1.0 when the peer cannot be reached.
    double getTotalPlayTime();
    double getCurrentPlayTime();
    void setVolume(float volume);

  private:
    KwGameAudioPlayer() = default;
};

extern "C" {
void KwGAPPlayAudio(const char* path, bool loop);
void KwGAPRelease();
void KwGAPPause();
void KwGAPResume();
double KwGAPGetTotalPlayTime();
double KwGAPGetCurrentPlayTime();
void KwGAPSetVolume(float volume);
}
