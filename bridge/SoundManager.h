// The one place through which the game plays music and sound effects, over the engine's audio engine.
// Every request passes the player's options, which the game hands over as two questions (setOptions):
// music for playBGM, effects for effects and preview songs, asked at each call. Until the game has
// handed them over nothing plays. The effect queue plays at most one effect per
// frame; the running full-screen layer ticks it with updateGame(dt).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class SoundManager {
  public:
    /// Music commands of playBGM.
    enum BGMCommand { kPause = 0, kResume = 1, kPlay = 2, kStop = 3 };

    /// The one instance, made on first use and never deleted. Main thread only.
    static SoundManager* Inst();
    virtual ~SoundManager() = default;

    /// Whether the player lets music and effects play; each is asked at every call.
    struct Options {
        std::function<bool()> musicOn;
        std::function<bool()> effectsOn;
    };
    void setOptions(Options options) { options_ = std::move(options); }

    /// Pause (0), resume (1), stop and start `path` (2) or stop (3) the music; nothing when music is off.
    void playBGM(const std::string& path, int command, bool loop);
    /// 0 to 1; set as 0 while the matching option is off.
    void setBGMVolume(float volume);
    void setEffectVolume(float volume);

    /// Plays `path` once and remembers its instance id under `path`.
    void playEffect(const std::string& path);
    /// Stops the last instance played of `path`, if any.
    void stopEffect(const std::string& path);
    /// Stops every effect instance, whatever the options.
    void stopAllEffect();

    /// Queues `path` unless it repeats the newest queued entry.
    void enqueueEffect(const std::string& path);
    /// Plays the oldest queued effect, if any.
    void playQueuedEffect();
    /// The per-frame tick: one queued effect.
    void updateGame(float dt);
    /// Empties the queue without playing.
    void removeAll() { queue_.clear(); }
    const std::vector<std::string>& queuedEffects() const { return queue_; }

    /// Whether preview songs go to the platform's streamed player (KwGameAudioPlayer) rather than the
    /// effects: a build constant, true as on the phone.
    static constexpr bool kStreamedPreviewSongs = true;
    /// A long looping preview song: streamed at full volume by the platform's audio player, or, on a
    /// build without that player, a looping effect remembered under `path`. Nothing when effects are off.
    void playPreviewSong(const std::string& path);
    /// Pauses and releases the streamed player, or stops the effect of `path`.
    void stopPreviewSong(const std::string& path);

    /// The eight rising notes played as groups pop, indexes 0 to 7.
    static const char* const kScaleEffects[8];

  private:
    bool musicOn() const { return options_.musicOn && options_.musicOn(); }
    bool effectsOn() const { return options_.effectsOn && options_.effectsOn(); }

    Options options_;
    SoundManager() = default;
    std::vector<std::string> queue_;
    std::map<std::string, unsigned> playing_;
};
