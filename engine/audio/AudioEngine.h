// Background music and sound effects. The game talks to `AudioEngine::instance()`; the host installs
// the device backend (SDL_mixer) at start-up, and everything else (tests, headless runs without an
// audio device) gets the recording null backend.
#pragma once

#include <memory>
#include <string>

namespace eng {

/// The audio interface; main thread only. Calls never fail loudly: a missing sound is silence.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    /// The installed backend; the null backend when none was installed.
    static AudioEngine& instance();
    /// Installs a backend; null restores the recording null backend. Returns the previous one.
    static std::unique_ptr<AudioEngine> setInstance(std::unique_ptr<AudioEngine> engine);

    /// Names are resource names ("sound/bgm_lobby.mp3"); see resolveSoundFile for the fallbacks.
    virtual void preloadBackgroundMusic(const std::string& name) = 0;
    /// One music stream: play replaces what was playing; stop, pause and resume act on it.
    virtual void playBackgroundMusic(const std::string& name, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// 0 (silent) to 1; values outside are clamped.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;

    /// Decodes an effect ahead of its first play, or drops it from memory.
    virtual void preloadEffect(const std::string& name) = 0;
    virtual void unloadEffect(const std::string& name) = 0;
    /// Starts an effect and answers its instance id; 0 when it cannot play (missing file).
    virtual unsigned playEffect(const std::string& name, bool loop = false) = 0;
    /// Act on one effect instance; unknown or finished ids are ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    /// Act on every effect instance.
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    /// 0 to 1 (clamped), for every effect.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;

    /// A short name for logs ("null", "sdl").
    virtual const char* backendName() const = 0;
};

/// The file a sound name is stored as: the name itself, else the same name with ".ogg", else ".wav"
/// (a sound named "x.mp3" may be stored as "x.ogg" or "x.wav"). "" when none exists; each missing
/// name is logged once per process.
std::string resolveSoundFile(const std::string& name);

}  // namespace eng
