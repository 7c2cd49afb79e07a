/*
 * Holds the one audio backend of the process and maps sound names to stored files. The slot fills
 * itself with the null engine on first use, and both backends look files up through
 * resolveSoundFile.
 */
#include "engine/audio/AudioEngine.h"

#include <mutex>
#include <set>

#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {

std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    if (!slot()) slot() = std::make_unique<NullAudioEngine>();
    return *slot();
}

// The old engine is moved out before the new one goes in, so it survives for the caller;
// references from instance() die with it.
std::unique_ptr<AudioEngine> AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    std::unique_ptr<AudioEngine> previous = std::move(slot());
    slot() = std::move(engine);
    return previous;
}

std::string resolveSoundFile(const std::string& name) {
    FileUtils& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(name);
    if (!path.empty()) return path;
    std::string stem = name;
    size_t dot = stem.find_last_of('.');
    size_t slash = stem.find_last_of('/');
    // A dot before the last slash belongs to a directory: "a.b/c" stays whole, while "a/c.mp3"
    // becomes "a/c".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.erase(dot);
    for (const char* ext : {".ogg", ".wav"}) {
        path = files.fullPathForFilename(stem + ext);
        if (!path.empty()) return path;
    }
    static std::set<std::string> reported;
    if (reported.insert(name).second) ENG_LOGW("Audio", "sound file not found: %s", name.c_str());
    return "";
}

}  // namespace eng
