#include "bridge/SoundManager.h"

#include "bridge/KwGameAudioPlayer.h"

#include "engine/audio/AudioEngine.h"

namespace {

eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}

}  // namespace

const char* const SoundManager::kScaleEffects[8] = {
    "sound/7_do_02.mp3",   "sound/8_le_02.mp3",  "sound/9_mi_02.mp3",  "sound/10_fa_02.mp3",
    "sound/11_sol_02.mp3", "sound/12_la_02.mp3", "sound/13_si_02.mp3", "sound/14_do1_02.mp3",
};

SoundManager* SoundManager::Inst() {
    static SoundManager* instance = new SoundManager();
    return instance;
}

void SoundManager::playBGM(const std::string& path, int command, bool loop) {
    if (!musicOn()) return;
    switch (command) {
        case kPause:
            audio().pauseBackgroundMusic();
            break;
        case kResume:
            audio().resumeBackgroundMusic();
            break;
        case kPlay:
            audio().stopBackgroundMusic();
            audio().playBackgroundMusic(path, loop);
            break;
        case kStop:
            audio().stopBackgroundMusic();
            break;
        default:
            break;
    }
}

void SoundManager::setBGMVolume(float volume) {
    // The volume is not kept here, so after the option changes a new value takes effect with the
    // next call.
    audio().setBackgroundMusicVolume(musicOn() ? volume : 0.0f);
}

void SoundManager::setEffectVolume(float volume) {
    audio().setEffectsVolume(effectsOn() ? volume : 0.0f);
}

void SoundManager::playEffect(const std::string& path) {
    if (!effectsOn()) return;
    // A second play of the same path overwrites the id, leaving the earlier instance reachable
    // through stopAllEffect() but not by path.
    playing_[path] = audio().playEffect(path, false);
}

void SoundManager::stopEffect(const std::string& path) {
    auto it = playing_.find(path);
    if (it != playing_.end()) audio().stopEffect(it->second);
}

void SoundManager::stopAllEffect() {
    audio().stopAllEffects();
}

void SoundManager::enqueueEffect(const std::string& path) {
    if (!effectsOn()) return;
    // Requests for a, a, b, a queue as a, b, a.
    if (!queue_.empty() && queue_.back() == path) return;
    queue_.push_back(path);
}

void SoundManager::playQueuedEffect() {
    if (queue_.empty()) return;
    // Copied before the erase, which would destroy the string a reference points to. The entry is
    // used up even when effects are off.
    std::string path = queue_.front();
    queue_.erase(queue_.begin());
    playEffect(path);
}

void SoundManager::updateGame(float /*dt*/) {
    playQueuedEffect();
}

void SoundManager::playPreviewSong(const std::string& path) {
    if (!effectsOn()) return;
    if (kStreamedPreviewSongs) {
        KwGameAudioPlayer* player = KwGameAudioPlayer::sharedInstance();
        player->setVolume(1.0f);
        player->playAudio(path, true);
        return;
    }
    playing_[path] = audio().playEffect(path, true);
}

void SoundManager::stopPreviewSong(const std::string& path) {
    if (kStreamedPreviewSongs) {
        KwGameAudioPlayer* player = KwGameAudioPlayer::sharedInstance();
        player->pause();
        player->release();
        return;
    }
    stopEffect(path);
}
