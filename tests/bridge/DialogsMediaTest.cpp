// Dialogs, pages and media against their desktop peers: the message box the host draws and answers,
// local notifications kept in their file, the coupon and board pages, the image picker and the players.
#include <gtest/gtest.h>

#include <json/value.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "bridge/KwGameAudioPlayer.h"
#include "bridge/KwGameBoard.h"
#include "bridge/KwGameCoupon.h"
#include "bridge/KwGameImagePicker.h"
#include "bridge/KwGameLocalPush.h"
#include "bridge/KwGameMediaPlayer.h"
#include "bridge/KwGameMsgBox.h"
#include "bridge/SoundManager.h"
#include "bridge/SystemMsgBoxHost.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Json.h"
#include "tests/bridge/BridgeTestVm.h"

namespace {

using bridge_test::PeerFolders;

// The stream is a temporary that dies at the end of its statement, so the text is flushed and the
// file closed before the helper returns and a peer can read it whole. Binary mode keeps bytes such
// as the WAV header unchanged.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the file anew on each call, so a test sees what the peer has on disk at that moment.
Json::Value jsonFile(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value v;
    eng::parseJson(text, v);
    return v;
}

bool onMainThread() {
    return std::this_thread::get_id() == bridge_test::mainThread();
}

// Turns each answer into one string, "tag:button" or "tag:button:text", so that comparing the
// entries checks tag, button, order and count together.
class BoxRecorder : public KwGameMsgBoxHandler {
  public:
    // Button 1 of box 5 gives "5:1" on the main thread and "5:1 off-main" elsewhere, so an answer
    // on the wrong thread fails the plain string comparison.
    void onKwGameMsgBoxResult(int tag, int button) override {
        answers.push_back(std::to_string(tag) + ":" + std::to_string(button) +
                          (onMainThread() ? "" : " off-main"));
    }
    void onKwGameMsgInputBoxResult(int tag, int button, std::string text) override {
        answers.push_back(std::to_string(tag) + ":" + std::to_string(button) + ":" + text);
    }
    std::vector<std::string> answers;
};

TEST(DialogsMediaTest, TheHostIsAskedToDrawAMessageBoxAndItsAnswerReachesTheHandlerOnce) {
    PeerFolders folders;
    std::vector<bridge::SystemMsgBoxRequest> drawn;
    // The presenter holds a reference to the local vector but is kept outside this test, so it has
    // to be taken away again before the vector is gone.
    bridge::setSystemMsgBoxPresenter([&](const bridge::SystemMsgBoxRequest& r) { drawn.push_back(r); });
    BoxRecorder recorder;
    KwGameMsgBox* box = KwGameMsgBox::sharedInstance();
    // The labels end at nullptr: two before it here give the buttons OK and Cancel, one in the
    // next call gives OK alone.
    box->show(&recorder, 5, "Quit?", "Leave the game", "OK", "Cancel", nullptr);
    box->showInputBox(&recorder, 6, "Name", "Your name", "OK", nullptr);
    // Both requests must have arrived before drawn[0] and drawn[1] are read; the ASSERT ends the
    // test rather than index a shorter vector.
    ASSERT_TRUE(bridge_test::drainUntil([&] { return drawn.size() == 2; }));
    EXPECT_EQ(drawn[0].tag, 5);
    EXPECT_EQ(drawn[0].title, "Quit?");
    EXPECT_EQ(drawn[0].message, "Leave the game");
    EXPECT_EQ(drawn[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_FALSE(drawn[0].input);
    EXPECT_EQ(drawn[1].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(drawn[1].input);

    // The first answer uses up the box with this tag, so the next one for tag 5 gets false
    // although it names a different button.
    EXPECT_TRUE(bridge::answerSystemMsgBox(5, 1));
    EXPECT_FALSE(bridge::answerSystemMsgBox(5, 0));   // answered already
    EXPECT_FALSE(bridge::answerSystemMsgBox(77, 0));  // never shown
    // The text is outside ASCII, three UTF-8 bytes to a character, and has to reach the handler
    // byte for byte.
    EXPECT_TRUE(bridge::answerSystemMsgBox(6, 0, "\xEB\xAF\xB8\xEB\x82\x98"));
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.answers.size() == 2; }));
    EXPECT_EQ(recorder.answers[0], "5:1");
    EXPECT_EQ(recorder.answers[1], "6:0:\xEB\xAF\xB8\xEB\x82\x98");

    // Without a handler the answer is dropped; without a presenter the box waits, still answerable.
    bridge::setSystemMsgBoxPresenter(nullptr);
    box->show(nullptr, 8, "T", "M", "OK", nullptr);
    bridge::drainPeerCallbacks();
    EXPECT_TRUE(bridge::answerSystemMsgBox(8, 0));
    bridge::drainPeerCallbacks();
    // Box 8 accepted its answer, yet the count stays at the two entries from before, because that
    // box was shown with no handler.
    EXPECT_EQ(recorder.answers.size(), 2u);
}

TEST(DialogsMediaTest, LocalNotificationsAreKeptInTheirFile) {
    PeerFolders folders;
    KwGameLocalPush* push = KwGameLocalPush::sharedInstance();
    // The last field sets how far off the notification is: 600 here against 60 for the event,
    // which is why cookies must end up with the later fireAt.
    KwGameLocalPushItem cookies{"cookies", "Cookies", "Your cookies are full", 600};
    KwGameLocalPushItem event{"event", "Sale", "Today only", 60};
    push->addLocalPush(cookies);
    push->addLocalPush(event);
    cookies.message = "Full again";
    push->addLocalPush(cookies);  // replaces the first
    // The subscript refers into a temporary document, so the array is copied out; a reference
    // would dangle after this statement.
    Json::Value pushes = jsonFile(folders.data() + "/local_pushes.json")["pushes"];
    ASSERT_EQ(pushes.size(), 2u);
    // Adding an id again drops the old entry and appends the new one: cookies, event, cookies
    // leaves event first and cookies second.
    EXPECT_EQ(pushes[0]["id"].asString(), "event");
    EXPECT_EQ(pushes[1]["message"].asString(), "Full again");
    // The times depend on the clock at the moment of the call, so only their order is checked.
    EXPECT_GT(pushes[1]["fireAt"].asDouble(), pushes[0]["fireAt"].asDouble());
    push->removeLocalPush("event");
    EXPECT_EQ(jsonFile(folders.data() + "/local_pushes.json")["pushes"].size(), 1u);
    push->removeAllLocalPushes();
    EXPECT_EQ(jsonFile(folders.data() + "/local_pushes.json")["pushes"].size(), 0u);
}

// One recorder serves three handler interfaces and keeps a single list, which makes the order of
// events across the different pages visible.
class PageRecorder : public KwGameCouponHandler, public KwGameBoardHandler, public KwGameImagePickerHandler {
  public:
    void onKwGameCouponRegister(bool ok, const char* message) override {
        events.push_back(std::string(ok ? "coupon ok " : "coupon no ") + (message ? message : "(null)"));
    }
    void onKwGameCouponViewClose() override { events.push_back("coupon closed"); }
    void onKwGameBoardViewClose() override {
        events.push_back(std::string("board closed") + (onMainThread() ? "" : " off-main"));
    }
    // A null path is written as "(null)" and an empty one as nothing, so "picked " later proves
    // that the handler got an empty string and not null.
    void onKwGameImagePickerResult(const char* path) override {
        events.push_back(std::string("picked ") + (path ? path : "(null)"));
    }
    std::vector<std::string> events;
};

TEST(DialogsMediaTest, CouponBoardAndPickerPagesAnswerFromTheSandbox) {
    PeerFolders folders;
    PageRecorder recorder;
    writeFile(folders.data() + "/picture.png", "not really a png");
    // The sandbox must be in place before the pages open, since it decides their answers. The
    // folder is pasted into the JSON text as it is, so it may hold no character that JSON would
    // need escaped.
    writeFile(folders.data() + "/page_sandbox.json",
              R"({"coupon": {"ok": false, "message": "already used"},
                  "imagePicker": {"path": ")" +
                  folders.data() + R"(/picture.png"}})");
    KwGameCoupon* coupon = KwGameCoupon::sharedInstance();
    KwGameBoard* board = KwGameBoard::sharedInstance();
    coupon->setHandlerImpl(&recorder);
    board->setHandlerImpl(&recorder);

    // The parameters stop at the first nullptr. The string after it must not show up in the logged
    // target, which holds just the address and the two parameters.
    coupon->showRegisterPage("https://coupon.example/reg", "user=k100", "lang=ko", nullptr, "never sent");
    coupon->close();
    board->showBoardPage("notice", "k100", "ko");
    board->close();
    board->close();  // nothing open any more: no second report
    // The target is relative and lands under the data folder; the test does not create pics
    // itself, so the picker has to.
    KwGameImagePicker::sharedInstance()->pickImageToFile(&recorder, "pics/me.png", 128);
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.events.size() == 4; }));
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"coupon no already used", "coupon closed", "board closed",
                                        "picked " + folders.data() + "/pics/me.png"}));
    EXPECT_EQ(testing_support::readFile(folders.data() + "/pics/me.png"), "not really a png");

    // Six calls were made up to here, but only two lines are expected: the closes add none.
    std::vector<std::string> actions = bridge_test::readLines(folders.data() + "/actions.jsonl");
    ASSERT_EQ(actions.size(), 2u);
    Json::Value page;
    eng::parseJson(actions[0], page);
    EXPECT_EQ(page["action"].asString(), "couponPage");
    // The target is itself a JSON array stored as text, so this comparison also fixes its spacing
    // and order.
    EXPECT_EQ(page["target"].asString(), "[\"https://coupon.example/reg\",\"user=k100\",\"lang=ko\"]");

    // Nothing to pick: an empty path. No handler: dropped.
    writeFile(folders.data() + "/page_sandbox.json", "{}");
    // The sandbox was overwritten a moment ago, so this answer also shows that the file is read
    // again for each pick.
    KwGameImagePicker::sharedInstance()->pickImageToFile(&recorder, "pics/again.png");
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.events.size() == 5; }));
    EXPECT_EQ(recorder.events.back(), "picked ");
    // The pages are shared instances that outlive the recorder on this stack, so their pointers to
    // it must be cleared before the test returns.
    coupon->setHandlerImpl(nullptr);
    board->setHandlerImpl(nullptr);
    coupon->showRegisterPage("https://coupon.example/reg", nullptr);
    bridge::drainPeerCallbacks();
    EXPECT_EQ(recorder.events.size(), 5u);
}

class StateRecorder : public KwGameMediaPlayerEventHandler {
  public:
    void onKwGameMediaPlayerPlayState(int state) override { states.push_back(state); }
    std::vector<int> states;
};

// A mono 8-bit WAV of `frames` frames at 8000 Hz.
std::string wav(uint32_t frames) {
    // Both helpers write the lowest byte first, as WAV requires: 16000 is 0x3E80 and becomes 80 3E
    // 00 00.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size counts what follows its own field: 4 bytes of WAVE, 24 of the fmt chunk and 8
    // of the data header make 36, plus the samples. One byte per frame makes the byte rate equal
    // the sample rate, and 128 is silence in unsigned 8-bit audio.
    return "RIFF" + u32(36 + frames) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) +
           u16(1) + u16(8) + "data" + u32(frames) + std::string(frames, char(128));
}

TEST(DialogsMediaTest, TheMoviePlayerReportsItsStatesAndTheAudioPlayerKeepsItsOwn) {
    PeerFolders folders;
    writeFile(folders.data() + "/intro.mp4", "movie");
    StateRecorder recorder;
    KwGameMediaPlayer* player = KwGameMediaPlayer::sharedInstance();
    player->setHandler(&recorder);
    EXPECT_EQ(player->getHandler(), &recorder);
    player->initPlayer(true);
    // Two calls give three states: the movie that exists reports 1 and then 2, the missing one
    // only -1.
    player->playMovie("intro.mp4", true);
    player->playMovie("missing.mp4", false);
    ASSERT_TRUE(bridge_test::drainUntil([&] { return recorder.states.size() == 3; }));
    EXPECT_EQ(recorder.states, (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(player->getTotalPlayTime(), 0.0);
    player->releasePlayer();
    player->setHandler(nullptr);
    player->playMovie("intro.mp4", true);
    bridge::drainPeerCallbacks();
    // The handler was cleared before the last playMovie, so the count must not move.
    EXPECT_EQ(recorder.states.size(), 3u);

    KwGameAudioPlayer* audio = KwGameAudioPlayer::sharedInstance();
    // 16000 frames at 8000 per second last 2.0 seconds, the total expected below.
    writeFile(folders.data() + "/song.wav", wav(16000));
    audio->setVolume(1.0f);
    audio->playAudio(folders.data() + "/song.wav", true);
    EXPECT_NEAR(audio->getTotalPlayTime(), 2.0, 1e-6);
    EXPECT_GE(audio->getCurrentPlayTime(), 0.0);
    EXPECT_LT(audio->getCurrentPlayTime(), 2.0);
    audio->pause();
    // Exact equality is meant: a clock still running would have moved on by about 0.03 seconds
    // during the sleep.
    double paused = audio->getCurrentPlayTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(audio->getCurrentPlayTime(), paused);  // the clock stops while paused
    audio->resume();
    audio->release();
    // A released player answers 0, which differs from the -1 it gives when the VM cannot be had.
    EXPECT_EQ(audio->getTotalPlayTime(), 0.0);
    EXPECT_EQ(audio->getCurrentPlayTime(), 0.0);
}

// Preview songs stream through the platform's player, at full volume, and stop by releasing it; the
// effects play none of them.
TEST(DialogsMediaTest, PreviewSongsStreamThroughThePlatformPlayerAndNotAsEffects) {
    PeerFolders folders;
    auto engine = std::make_unique<eng::NullAudioEngine>();
    engine->setRequireFiles(false);
    eng::NullAudioEngine* effects = engine.get();
    std::unique_ptr<eng::AudioEngine> previous = eng::AudioEngine::setInstance(std::move(engine));
    SoundManager* sound = SoundManager::Inst();
    sound->setOptions({[] { return true; }, [] { return true; }});
    KwGameAudioPlayer* player = KwGameAudioPlayer::sharedInstance();
    writeFile(folders.data() + "/preview.wav", wav(16000));
    player->setVolume(0.2f);

    sound->playPreviewSong(folders.data() + "/preview.wav");
    EXPECT_NEAR(player->getTotalPlayTime(), 2.0, 1e-6) << "the streamed player holds the song";
    std::vector<std::string> actions = bridge_test::readLines(folders.data() + "/actions.jsonl");
    ASSERT_FALSE(actions.empty());
    EXPECT_NE(actions.back().find("playAudio"), std::string::npos) << actions.back();
    for (const auto& call : effects->calls()) EXPECT_NE(call.op, "playEffect") << call.name;

    sound->stopPreviewSong(folders.data() + "/preview.wav");
    EXPECT_EQ(player->getTotalPlayTime(), 0.0) << "released";
    EXPECT_EQ(player->getCurrentPlayTime(), 0.0);

    // With effects switched off nothing streams.
    sound->setOptions({[] { return true; }, [] { return false; }});
    sound->playPreviewSong(folders.data() + "/preview.wav");
    EXPECT_EQ(player->getTotalPlayTime(), 0.0);
    sound->setOptions({});
    eng::AudioEngine::setInstance(std::move(previous));
}

}  // namespace
