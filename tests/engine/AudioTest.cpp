/*
 * Runs sound-name lookup and the null audio backend against a temporary folder of five tiny files.
 * The fixture points the process-wide FileUtils at that folder and restores the former search
 * paths afterwards, so other tests in the same run are not disturbed. Playback goes by ids: a
 * playable effect gets a non-zero id that stays listed until stopEffect, while a missing one gets
 * 0.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "tests/support/TestSupport.h"

using testing_support::LogCapture;
using testing_support::TempDir;

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("sound/hit.ogg", "ogg");
        dir.write("sound/pop.wav", "wav");
        dir.write("sound/bgm.mp3", "mp3");
        dir.write("sound/both.ogg", "ogg");
        dir.write("sound/both.wav", "wav");
        // Must be read before setSearchPaths replaces the list, because TearDown puts back exactly
        // this copy.
        saved = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({dir.path()});
    }
    void TearDown() override { eng::FileUtils::instance().setSearchPaths(saved); }
    TempDir dir;
    std::vector<std::string> saved;
};

TEST_F(Audio, AnMp3NameFallsBackToOggThenWav) {
    struct Case {
        const char* name;
        const char* stored;
    } cases[] = {{"sound/bgm.mp3", "sound/bgm.mp3"},
                 {"sound/hit.mp3", "sound/hit.ogg"},
                 {"sound/pop.mp3", "sound/pop.wav"},
                 {"sound/both.mp3", "sound/both.ogg"},
                 {"sound/none.mp3", nullptr}};
    for (const Case& c : cases) {
        // sound/both.mp3 is not stored but both.ogg and both.wav are, so that row proves ogg is
        // tried before wav; a name found in no format resolves to an empty path.
        std::string path = eng::resolveSoundFile(c.name);
        if (c.stored) {
            EXPECT_EQ(path, eng::FileUtils::instance().fullPathForFilename(c.stored)) << c.name;
        } else {
            EXPECT_EQ(path, "") << c.name;
        }
    }
}

TEST_F(Audio, AMissingEffectIsSilentAndLoggedOnce) {
    eng::NullAudioEngine audio;
    LogCapture log;
    EXPECT_EQ(audio.playEffect("sound/absent_once.mp3", false), 0u);
    EXPECT_EQ(audio.playEffect("sound/absent_once.mp3", false), 0u);
    EXPECT_EQ(log.count("absent_once"), 1u);
    unsigned id = audio.playEffect("sound/hit.mp3", true);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(audio.playingEffects().count(id), 1u);
    audio.stopEffect(id);
    EXPECT_TRUE(audio.playingEffects().empty());
}

TEST_F(Audio, TheRecordingBackendIsTheDefaultInstance) {
    // setInstance returns the engine it replaces; previous owns it until the last line hands it
    // back.
    auto previous = eng::AudioEngine::setInstance(nullptr);
    EXPECT_STREQ(eng::AudioEngine::instance().backendName(), "null");
    eng::AudioEngine::instance().playBackgroundMusic("sound/bgm.mp3", true);
    EXPECT_TRUE(eng::AudioEngine::instance().isBackgroundMusicPlaying());
    eng::AudioEngine::setInstance(std::move(previous));
}
