// The SDL_mixer backend of AudioEngine: one music stream and effects on mixer channels. Every name is
// resolved with resolveSoundFile, so "x.mp3" plays "x.ogg" or "x.wav" when that is what is stored.
// The mixer's state is process-wide: keep one instance at a time (the host installs it with
// AudioEngine::setInstance).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;

namespace eng {

class SdlAudioEngine : public AudioEngine {
  public:
    /// Opens the default audio device; null when there is none (the reason is in SDL's error text).
    static std::unique_ptr<SdlAudioEngine> open();
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    void preloadBackgroundMusic(const std::string& name) override;
    /// Loops forever when `loop`, else plays once. A missing file stops the music that was playing.
    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    /// Playing and not paused.
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& name) override;
    void unloadEffect(const std::string& name) override;
    /// More channels are allocated when all are busy (up to a limit); 0 when the file is missing or
    /// undecodable, or no channel is left.
    unsigned playEffect(const std::string& name, bool loop = false) override;
    /// Ids of effects that ended (their channel since reused) are ignored.
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    const char* backendName() const override { return "sdl"; }

    /// Mixer channels allocated now.
    int channelCount() const;

  private:
    explicit SdlAudioEngine(bool ownsAudioSubsystem);
    /// Loads (once) the music of `name`; false when it has no file or cannot be decoded.
    bool loadMusic(const std::string& name);
    Mix_Chunk* chunkFor(const std::string& name);
    /// The channel effect `id` still plays on; -1 when it is not (any more) on one.
    int channelOf(unsigned id) const;

    bool ownsAudioSubsystem_;
    void* music_ = nullptr;  // Mix_Music*
    std::string musicPath_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;  // by file; null remembers a file that failed to decode
    std::map<unsigned, int> channelById_;
    std::vector<unsigned> idByChannel_;  // the effect id a channel was last given (0: none)
    unsigned nextId_ = 1;
};

/// The audio backend for the device: SDL_mixer when an audio device opens, else the null backend
/// (one Info line says so). Install it with AudioEngine::setInstance.
std::unique_ptr<AudioEngine> createDeviceAudioEngine();

}  // namespace eng
