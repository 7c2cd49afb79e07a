// The audio backend without a device: it plays nothing and records every request, so tests can
// assert on what the game asked for.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {

class NullAudioEngine : public AudioEngine {
public:
    /// One recorded request.
    struct Call {
        std::string op;    // "playMusic", "stopMusic", "playEffect", "stopEffect", ...
        std::string name;  // the sound's name as requested ("" for calls without one)
        unsigned id = 0;   // effect instance id, where one applies
        bool loop = false;
        float volume = 0;  // for volume calls
    };

    void preloadBackgroundMusic(const std::string& name) override;
    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& name) override;
    void unloadEffect(const std::string& name) override;
    unsigned playEffect(const std::string& name, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    const char* backendName() const override { return "null"; }

    /// Every request in order since the last clearCalls.
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// Ids of the effects that are playing (started, not stopped).
    const std::set<unsigned>& playingEffects() const { return playing_; }
    /// The music last asked to play (kept after stop).
    const std::string& currentMusic() const { return music_; }
    /// When set, effects answer an id without a file existing (tests of callers that need no files).
    void setRequireFiles(bool on) { requireFiles_ = on; }

private:
    void record(const char* op, const std::string& name = "", unsigned id = 0, bool loop = false, float volume = 0);
    std::vector<Call> calls_;
    std::set<unsigned> playing_;
    std::string music_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
    bool requireFiles_ = true;
};

}  // namespace eng
