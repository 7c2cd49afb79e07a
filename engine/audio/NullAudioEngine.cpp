/*
 * Logs audio requests and keeps just enough state to answer queries, with no device behind it.
 * Requests go through record, and the play calls also need resolveSoundFile to find a file unless
 * requireFiles_ is off; a missing one gives silent music or effect id 0. Nothing ends by itself
 * here: an effect stays in playing_ until it is stopped.
 */
#include "engine/audio/NullAudioEngine.h"

#include <algorithm>

namespace eng {

void NullAudioEngine::record(const char* op, const std::string& name, unsigned id, bool loop, float volume) {
    calls_.push_back({op, name, id, loop, volume});
}

void NullAudioEngine::preloadBackgroundMusic(const std::string& name) { record("preloadMusic", name); }

void NullAudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    record("playMusic", name, 0, loop);
    // Set even when the file is missing, because currentMusic reports what was asked for.
    music_ = name;
    musicPlaying_ = !requireFiles_ || !resolveSoundFile(name).empty();
}

void NullAudioEngine::stopBackgroundMusic() {
    record("stopMusic");
    musicPlaying_ = false;
}

void NullAudioEngine::pauseBackgroundMusic() {
    record("pauseMusic");
    musicPlaying_ = false;
}

void NullAudioEngine::resumeBackgroundMusic() {
    record("resumeMusic");
    musicPlaying_ = !music_.empty();
}

void NullAudioEngine::setBackgroundMusicVolume(float volume) {
    // The log gets the clamped value: a request for 1.5 is recorded as 1.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record("musicVolume", "", 0, false, musicVolume_);
}

void NullAudioEngine::preloadEffect(const std::string& name) { record("preloadEffect", name); }

void NullAudioEngine::unloadEffect(const std::string& name) { record("unloadEffect", name); }

unsigned NullAudioEngine::playEffect(const std::string& name, bool loop) {
    unsigned id = 0;
    if (!requireFiles_ || !resolveSoundFile(name).empty()) {
        id = nextId_++;
        playing_.insert(id);
    }
    // Recorded once the id is known, so the log also shows a failed play, as id 0.
    record("playEffect", name, id, loop);
    return id;
}

void NullAudioEngine::stopEffect(unsigned id) {
    record("stopEffect", "", id);
    // Erasing an unknown id does nothing, yet the request stays in the log.
    playing_.erase(id);
}

void NullAudioEngine::pauseEffect(unsigned id) { record("pauseEffect", "", id); }

void NullAudioEngine::resumeEffect(unsigned id) { record("resumeEffect", "", id); }

void NullAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    playing_.clear();
}

void NullAudioEngine::pauseAllEffects() { record("pauseAllEffects"); }

void NullAudioEngine::resumeAllEffects() { record("resumeAllEffects"); }

void NullAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record("effectsVolume", "", 0, false, effectsVolume_);
}

}  // namespace eng
