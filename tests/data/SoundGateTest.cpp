#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/SettingVal.h"
#include "bridge/SoundManager.h"
#include "engine/audio/NullAudioEngine.h"

namespace {

// In these unit tests no Java VM runs, so the platform store answers its failure value (false) for
// every option: music and effects read as switched off. The switched-on side runs with the real VM in
// the options suite.
class SoundGateOff : public ::testing::Test {
  protected:
    void SetUp() override {
        auto engine = std::make_unique<eng::NullAudioEngine>();
        engine->setRequireFiles(false);
        audio_ = engine.get();
        previous_ = eng::AudioEngine::setInstance(std::move(engine));
        SettingVal::connectSoundManager();
        SoundManager::Inst()->removeAll();
    }
    void TearDown() override { eng::AudioEngine::setInstance(std::move(previous_)); }
    eng::NullAudioEngine* audio_ = nullptr;
    std::unique_ptr<eng::AudioEngine> previous_;
};

TEST_F(SoundGateOff, MusicAndEffectsOffDoNothingAndVolumesGoToZero) {
    ASSERT_FALSE(SettingVal::isBGMOn());
    ASSERT_FALSE(SettingVal::isSoundOn());
    SoundManager* s = SoundManager::Inst();
    for (int command : {0, 1, 2, 3}) s->playBGM("sound/bgm/lobby_bgm.mp3", command, true);
    s->playEffect("sound/3_start_01.mp3");
    s->enqueueEffect("sound/3_start_01.mp3");
    s->playPreviewSong("sound/creature_select1.mp3");
    EXPECT_TRUE(s->queuedEffects().empty());
    s->updateGame(1 / 60.0f);
    EXPECT_TRUE(audio_->calls().empty());

    s->setBGMVolume(0.4f);
    s->setEffectVolume(0.8f);
    EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio_->effectsVolume(), 0.0f);
    s->stopEffect("sound/never_played.mp3");
    EXPECT_EQ(audio_->calls().size(), 2u);  // the two volume calls
}

TEST(LowSpecDefault, OldAndroidVersionsAndOldIosModels) {
    struct Case {
        bool android;
        const char* os;
        const char* device;
        bool lowSpec;
    } cases[] = {
        {true, "2.3.6", "", true},      {true, "1.6", "", true},      {true, "4.1.2", "", false},
        {true, "", "", false},          {true, "10", "", false},      {false, "", "iPad1,1", true},
        {false, "", "IPHONE3,1", true}, {false, "", "iPod3,1", true}, {false, "", "iPhone12,1", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SettingVal::lowSpecDefaultFor(c.android, c.os, c.device), c.lowSpec) << c.os << c.device;
    }
}

}  // namespace
