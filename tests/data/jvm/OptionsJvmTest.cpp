// The local options and the sound gate over the real platform store: the desktop peers in a Java VM.
#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/SettingVal.h"
#include "bridge/SoundManager.h"
#include "engine/audio/NullAudioEngine.h"
#include "platform/desktop/JvmHost.h"
#include "tests/bridge/BridgeTestVm.h"

namespace {

// Each test gets its own peer data folder and a recording engine in place of the current one. The
// folder is made before any option is read, so the defaults test starts with nothing stored.
class OptionsOnTheRealStore : public ::testing::Test {
  protected:
    void SetUp() override {
        folders_ = std::make_unique<bridge_test::PeerFolders>();
        auto engine = std::make_unique<eng::NullAudioEngine>();
        // The queue test plays made-up paths such as "a" and "b", so the engine must not ask for
        // real files.
        engine->setRequireFiles(false);
        // The plain pointer is taken before the move hands the engine over. It stays valid until
        // TearDown puts the previous engine back.
        audio_ = engine.get();
        previous_ = eng::AudioEngine::setInstance(std::move(engine));
        SettingVal::connectSoundManager();
        SoundManager::Inst()->removeAll();
    }
    void TearDown() override { eng::AudioEngine::setInstance(std::move(previous_)); }

    std::unique_ptr<bridge_test::PeerFolders> folders_;
    eng::NullAudioEngine* audio_ = nullptr;
    std::unique_ptr<eng::AudioEngine> previous_;
};

TEST_F(OptionsOnTheRealStore, DefaultsThenStoredValuesSurviveReopeningTheStore) {
    EXPECT_TRUE(SettingVal::isBGMOn());
    EXPECT_TRUE(SettingVal::isSoundOn());
    EXPECT_TRUE(SettingVal::isNotiOn());
    EXPECT_EQ(SettingVal::getLang(), "");
    EXPECT_FALSE(SettingVal::isColorBlindOn()) << "the marks are off until the player asks for them";

    SettingVal::setBGMOn(false);
    SettingVal::setSoundOn(false);
    SettingVal::setNotiOn(false);
    SettingVal::setLowSpecModeOn(true);
    SettingVal::setColorBlindOn(true);
    SettingVal::setLang("ko");

    // Another data folder and back: the peer reopens its file, as after a restart of the application.
    const std::string first = folders_->data();
    bridge_test::PeerFolders other;
    EXPECT_TRUE(SettingVal::isBGMOn());
    bridge_test::setJavaProperty(host::JvmHost::kDataDirProperty, first);
    EXPECT_FALSE(SettingVal::isBGMOn());
    EXPECT_FALSE(SettingVal::isSoundOn());
    EXPECT_FALSE(SettingVal::isNotiOn());
    EXPECT_TRUE(SettingVal::isLowSpecModeOn());
    EXPECT_TRUE(SettingVal::isColorBlindOn());
    EXPECT_EQ(SettingVal::getLang(), "ko");
    SettingVal::setLowSpecModeOn(false);
    EXPECT_FALSE(SettingVal::isLowSpecModeOn());  // once stored, the stored value wins on any device
}

TEST_F(OptionsOnTheRealStore, SoundOnPlaysMusicCommandsEffectsAndTheQueueOnePerFrame) {
    SoundManager* s = SoundManager::Inst();
    s->playBGM("sound/bgm/lobby_bgm.mp3", SoundManager::kPlay, true);
    EXPECT_EQ(audio_->currentMusic(), "sound/bgm/lobby_bgm.mp3");
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    s->setBGMVolume(0.4f);
    EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), 0.4f);
    s->playBGM("", SoundManager::kPause, false);
    s->playBGM("", SoundManager::kResume, false);
    // 9 is not one of the named commands used here; the stop after it must still take effect.
    s->playBGM("", 9, false);
    s->playBGM("", SoundManager::kStop, false);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());

    audio_->clearCalls();
    for (const char* p : {"a", "a", "b", "a"}) s->enqueueEffect(p);
    // A path equal to the one queued just before it is dropped, so a, a, b, a becomes a, b, a. The
    // last "a" stays because "b" lies between.
    EXPECT_EQ(s->queuedEffects(), (std::vector<std::string>{"a", "b", "a"}));
    // At one effect per frame three frames empty the queue; the fourth shows that nothing is
    // played twice.
    for (int frame = 0; frame < 4; ++frame) s->updateGame(1 / 60.0f);
    std::vector<std::string> played;
    for (const auto& call : audio_->calls()) {
        if (call.op == "playEffect") played.push_back(call.name);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "a"}));

    // stopEffect stops only the latest instance of a path.
    s->playEffect("sound/fever_ball3.mp3");
    s->playEffect("sound/fever_ball3.mp3");
    ASSERT_GE(audio_->playingEffects().size(), 2u);
    // The ids are kept in order, so the last one belongs to the newest effect.
    unsigned latest = *audio_->playingEffects().rbegin();
    size_t before = audio_->playingEffects().size();
    s->stopEffect("sound/fever_ball3.mp3");
    EXPECT_EQ(audio_->playingEffects().size(), before - 1);
    EXPECT_EQ(audio_->playingEffects().count(latest), 0u);

    SettingVal::setBGMOn(false);
    s->setBGMVolume(0.4f);
    // With music switched off the requested 0.4 reaches the engine as 0.
    EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), 0.0f);
    SettingVal::setSoundOn(false);
    s->enqueueEffect("c");
    EXPECT_TRUE(s->queuedEffects().empty());
}

}  // namespace
