/*
 * Plays music and effects through SDL_mixer, whose device must be opened by open() before an
 * engine exists. Names become file paths first; music then goes to the single loaded track, and
 * effects to a cache of decoded chunks that play on mixer channels. Each started effect gets an
 * id, and two tables, id to channel and channel to id, tell whether that id still owns its
 * channel. The stop, pause and resume calls rely on this check, as the mixer reuses channels.
 */
#include "engine/audio/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

const char* const kTag = "Audio";
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 128;

// Maps 0..1 to the mixer's integer scale, rounding to nearest: with a maximum of 128, 0.5 gives
// 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open() {
    bool ownsSubsystem = false;
    // The subsystem is shut down later only if it was started here, so audio that the host had
    // already initialised stays up.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
        ownsSubsystem = true;
    }
    // Decoders are loaded on demand too; asking now only makes the first play quicker.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The clean-up calls below may overwrite SDL's error text, so the reason is copied first
        // and put back for the caller to log.
        std::string reason = Mix_GetError();
        Mix_Quit();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", reason.c_str());
        return nullptr;
    }
    return std::unique_ptr<SdlAudioEngine>(new SdlAudioEngine(ownsSubsystem));
}

SdlAudioEngine::SdlAudioEngine(bool ownsAudioSubsystem) : ownsAudioSubsystem_(ownsAudioSubsystem) {
    // Sized by the count the mixer really granted, which can be lower than the one requested.
    idByChannel_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

SdlAudioEngine::~SdlAudioEngine() {
    // Playback halts first, then the sounds are freed, and the device closes last: sound data must
    // be released while the mixer is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    for (auto& entry : chunks_) {
        if (entry.second) Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioEngine::loadMusic(const std::string& name) {
    std::string path = resolveSoundFile(name);
    if (path.empty()) return false;
    // Compares resolved paths, so two names stored as the same file share the loaded track and a
    // replay skips decoding.
    if (music_ && path == musicPath_) return true;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = Mix_LoadMUS(path.c_str());
    // The path is cleared on failure, so it never names a track that isn't loaded and a later call
    // tries the file again.
    musicPath_ = music_ ? path : std::string();
    if (!music_) ENG_LOGW(kTag, "cannot decode music '%s': %s", path.c_str(), Mix_GetError());
    return music_ != nullptr;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& name) {
    loadMusic(name);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    if (!loadMusic(name)) {
        Mix_HaltMusic();
        return;
    }
    // Mix_PlayMusic counts plays: -1 is forever, 1 is once.
    if (Mix_PlayMusic(static_cast<Mix_Music*>(music_), loop ? -1 : 1) != 0) {
        ENG_LOGW(kTag, "cannot play music '%s': %s", musicPath_.c_str(), Mix_GetError());
    }
}

void SdlAudioEngine::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// The cache is keyed by resolved path, so "x.mp3" and "x.ogg" share one chunk when both resolve to
// the same file. The engine owns the chunk; callers must not free it.
Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& name) {
    std::string path = resolveSoundFile(name);
    if (path.empty()) return nullptr;
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) ENG_LOGW(kTag, "cannot decode effect '%s': %s", path.c_str(), Mix_GetError());
    // A null result is stored too, so a broken file is decoded and logged once, until unloadEffect
    // drops the entry.
    chunks_[path] = chunk;
    return chunk;
}

void SdlAudioEngine::preloadEffect(const std::string& name) {
    chunkFor(name);
}

void SdlAudioEngine::unloadEffect(const std::string& name) {
    std::string path = resolveSoundFile(name);
    // An unresolved name gives "", which chunkFor never stores, so the lookup finds nothing.
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    // Mix_FreeChunk halts the channels still playing it.
    if (it->second) Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

int SdlAudioEngine::channelCount() const {
    return Mix_AllocateChannels(-1);
}

unsigned SdlAudioEngine::playEffect(const std::string& name, bool loop) {
    Mix_Chunk* chunk = chunkFor(name);
    if (!chunk) return 0;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        int count = Mix_AllocateChannels(-1);
        if (count < kMaxChannels) {
            // Doubling takes 16 channels to 32, 64 and then the cap of 128; max(1, ...) lets
            // growth start even from 0 channels. The id table must grow with it.
            count = Mix_AllocateChannels(std::min(kMaxChannels, std::max(1, count * 2)));
            idByChannel_.resize(static_cast<size_t>(count), 0);
            channel = Mix_GroupAvailable(-1);
        }
    }
    if (channel < 0) {
        ENG_LOGD(kTag, "no free channel for '%s'", name.c_str());
        return 0;
    }
    // Volume belongs to the channel, not the chunk, so it is set on each play; a newly allocated
    // channel has not had the effects volume applied.
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        ENG_LOGD(kTag, "cannot play '%s': %s", name.c_str(), Mix_GetError());
        return 0;
    }
    unsigned id = nextId_++;
    // 0 means "not played" to callers and "none" in idByChannel_, so the counter skips it when it
    // wraps.
    if (nextId_ == 0) nextId_ = 1;
    if (static_cast<size_t>(channel) >= idByChannel_.size())
        idByChannel_.resize(static_cast<size_t>(channel) + 1, 0);
    // The channel's former effect has ended, so its id is dropped here; this keeps channelById_ to
    // at most one entry per channel.
    unsigned previous = idByChannel_[static_cast<size_t>(channel)];
    if (previous) channelById_.erase(previous);
    idByChannel_[static_cast<size_t>(channel)] = id;
    channelById_[id] = channel;
    return id;
}

// An id counts only while both tables agree. If effect 5 ended on channel 2 and effect 9 took that
// channel over, 5 no longer resolves. An ended effect whose channel is still unused does resolve,
// and halting that idle channel changes nothing.
int SdlAudioEngine::channelOf(unsigned id) const {
    auto it = channelById_.find(id);
    if (it == channelById_.end()) return -1;
    size_t channel = static_cast<size_t>(it->second);
    return channel < idByChannel_.size() && idByChannel_[channel] == id ? it->second : -1;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioEngine::pauseEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlAudioEngine::resumeEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlAudioEngine::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Channel -1 addresses all allocated channels, so effects already playing change at once.
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

std::unique_ptr<AudioEngine> createDeviceAudioEngine() {
    std::unique_ptr<SdlAudioEngine> device = SdlAudioEngine::open();
    if (device) return device;
    ENG_LOGI(kTag, "no audio device (%s); sound is off", SDL_GetError());
    return std::make_unique<NullAudioEngine>();
}

}  // namespace eng
