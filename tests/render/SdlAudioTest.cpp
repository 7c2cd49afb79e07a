// The SDL_mixer backend on SDL's dummy audio driver (no sound card needed), and the device factory.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "tests/support/TestSupport.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// A short mono 16-bit PCM RIFF WAV of a quiet square wave.
std::string tinyWav(int samples = 2205) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t rate = 22050, dataBytes = static_cast<uint32_t>(samples) * 2;
    std::string w = "RIFF";
    u32(w, 36 + dataBytes);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);  // PCM
    u16(w, 1);  // mono
    u32(w, rate);
    u32(w, rate * 2);
    u16(w, 2);
    u16(w, 16);
    w += "data";
    u32(w, dataBytes);
    for (int i = 0; i < samples; ++i) u16(w, static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
    return w;
}

class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_.write("sound/x.wav", tinyWav());
        dir_.write("sound/bgm.ogg", "not an ogg stream");
        saved_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({dir_.path()});
    }
    void TearDown() override { eng::FileUtils::instance().setSearchPaths(saved_); }

    /// The mixer backend, or null (and the test skips) when even the dummy driver does not open.
    std::unique_ptr<eng::SdlAudioEngine> openMixer() {
        auto audio = eng::SdlAudioEngine::open();
        if (!audio) ADD_FAILURE() << "the dummy audio driver did not open: " << SDL_GetError();
        // SDL_mixer marks a paused channel with the tick count, which is still 0 in the first
        // millisecond after SDL starts: a pause then would not register.
        SDL_Delay(5);
        return audio;
    }

    TempDir dir_;
    std::vector<std::string> saved_;
};

TEST_F(SdlAudio, TheDeviceFactoryOpensTheMixerOrFallsBackToNullWithOneInfoLine) {
    LogCapture log;
    std::unique_ptr<eng::AudioEngine> audio = eng::createDeviceAudioEngine();
    ASSERT_NE(audio, nullptr);
    std::string backend = audio->backendName();
    if (backend == "null") {
        EXPECT_EQ(log.count("no audio device"), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Info);
    } else {
        EXPECT_EQ(backend, "sdl");
        EXPECT_EQ(log.count("no audio device"), 0u);
    }
    // Either backend resolves names the same way.
    EXPECT_NE(audio->playEffect("sound/x.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("sound/absent.mp3"), 0u);
}

TEST_F(SdlAudio, WithoutAnyDriverTheFactoryAnswersTheNullBackend) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    std::unique_ptr<eng::AudioEngine> audio = eng::createDeviceAudioEngine();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->backendName(), "null");
    EXPECT_EQ(log.count("no audio device"), 1u);
    EXPECT_EQ(log.countAtLeast(eng::LogLevel::Info), 1u);
}

TEST_F(SdlAudio, EffectsResolveStoredFallbacksAndAnswerDistinctIds) {
    auto audio = openMixer();
    if (!audio) return;
    unsigned first = audio->playEffect("sound/x.mp3");
    unsigned second = audio->playEffect("sound/x.mp3", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio->playEffect("sound/missing.mp3"), 0u);
    // A file that is there but does not decode answers 0 as well.
    LogCapture log;
    EXPECT_EQ(audio->playEffect("sound/bgm.ogg"), 0u);
    EXPECT_EQ(log.count("cannot decode"), 1u);
    EXPECT_EQ(audio->playEffect("sound/bgm.ogg"), 0u);
    EXPECT_EQ(log.count("cannot decode"), 1u);  // remembered, not retried
}

TEST_F(SdlAudio, IdsControlTheirOwnChannelAndStaleIdsAreIgnored) {
    auto audio = openMixer();
    if (!audio) return;
    unsigned a = audio->playEffect("sound/x.mp3", true);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio->pauseEffect(a);
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio->resumeEffect(a);
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio->stopEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 0);

    // b takes the channel a had; a's id must not reach it.
    unsigned b = audio->playEffect("sound/x.mp3", true);
    ASSERT_NE(b, 0u);
    audio->stopEffect(a);
    audio->pauseEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);

    audio->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudio, ChannelsGrowWhenAllAreBusy) {
    auto audio = openMixer();
    if (!audio) return;
    int initial = audio->channelCount();
    std::set<unsigned> ids;
    for (int i = 0; i < initial + 4; ++i) ids.insert(audio->playEffect("sound/x.mp3", true));
    EXPECT_EQ(ids.count(0u), 0u);
    EXPECT_EQ(ids.size(), size_t(initial + 4));
    EXPECT_GT(audio->channelCount(), initial);
    EXPECT_EQ(Mix_Playing(-1), initial + 4);
    audio->unloadEffect("sound/x.mp3");  // halts what still plays it
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_NE(audio->playEffect("sound/x.mp3"), 0u);  // and loads again on demand
}

TEST_F(SdlAudio, MusicPlaysPausesAndStopsAndVolumesAreClamped) {
    auto audio = openMixer();
    if (!audio) return;
    audio->playBackgroundMusic("sound/x.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/none.mp3", true);  // a missing track stops the old one
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/x.mp3", false);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    struct Case {
        float set, expected;
        int mixer;
    } cases[] = {{2.0f, 1.0f, 128}, {-1.0f, 0.0f, 0}, {0.5f, 0.5f, 64}};
    for (const Case& c : cases) {
        audio->setBackgroundMusicVolume(c.set);
        audio->setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio->effectsVolume(), c.expected);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer);
        EXPECT_EQ(Mix_Volume(0, -1), c.mixer);
    }
    // A new effect plays at the effects volume, whichever channel it gets.
    unsigned id = audio->playEffect("sound/x.mp3", true);
    ASSERT_NE(id, 0u);
    for (int ch = 0; ch < audio->channelCount(); ++ch) {
        if (Mix_Playing(ch)) {
            EXPECT_EQ(Mix_Volume(ch, -1), 64);
        }
    }
}

}  // namespace
