// The options popup over the real platform store and peers: each switch stores its new state and takes
// effect at once (music stops and starts, effects fall silent, push registration follows the
// notification switch), the language list selects the language in use and switching it changes the
// texts of the open screen behind the restart notice, and an unregister the server refuses leaves the
// Facebook session and the local data as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Classes/data/SettingVal.h"
#include "Classes/lobby/PopupInvite.h"
#include "Classes/lobby/PopupOneButtonAim.h"
#include "Classes/lobby/PopupOption.h"
#include "Classes/lobby/PopupOptionBtn.h"
#include "Classes/lobby/PopupOptionLangFlat.h"
#include "Classes/server/LoginMarkers.h"
#include "bridge/KwGameLocalPush.h"
#include "bridge/KwGameProperty.h"
#include "bridge/SoundManager.h"
#include "engine/io/Language.h"
#include "engine/social/SocialKit.h"
#include "protocol/GF.h"
#include "tests/bridge/BridgeTestVm.h"
#include "tests/lobby/CurrencyShopStage.h"
#include "tests/server/ServerTestVm.h"

namespace lobby_test {
namespace {

namespace O = layout_contract::option;

// Adds the real store, the peers and a signed-in player to the shop stage. Most tests call the
// button callbacks directly; those about touches use `tap`.
class Options : public CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        // As the game does at start: the sound manager asks the options stored in the real store.
        SettingVal::connectSoundManager();
        ASSERT_TRUE(server_test::vmRunning());
        StringTable::Inst()->loadSupportLang();
        // The account buttons exist only for a signed-in player; the guest test turns this on
        // before it opens the popup.
        GlobalVars::GuestMode = false;
        MyUserInfo::Inst()->userId = "100000000000001";
    }
    // Language, social session and texts are shared by the whole process. Left as they are, the
    // Korean test would make later tests read Korean labels.
    void TearDown() override {
        eng::setLanguageOverride("");
        eng::social::SocialKit::instance().reset();
        StringTable::Inst()->loadStringTable("en");
        CurrencyShopStage::TearDown();
    }
    PopupOption* openOptions() { return open<PopupOption>(O::file); }
    // Null when the member is missing or is not one of the option switches.
    static PopupOptionBtn* toggle(PopupOption* o, const char* name) {
        return dynamic_cast<PopupOptionBtn*>(o->getMemberNode(name));
    }
    /// The audio calls made by `action`, as "op name volume" lines.
    std::vector<std::string> audioOf(const std::function<void()>& action) {
        // Remembers a position and not an iterator, since the list grows while the action runs.
        const size_t before = audio_->calls().size();
        action();
        std::vector<std::string> lines;
        for (size_t i = before; i < audio_->calls().size(); ++i) {
            const auto& c = audio_->calls()[i];
            std::string line = c.op;
            if (!c.name.empty()) line += " " + c.name;
            // Cuts the number after one decimal: 0.4 is written "0.400000" and becomes "0.4".
            // Digits beyond that are dropped, not rounded.
            if (c.op.find("Volume") != std::string::npos) line += " " + std::to_string(c.volume).substr(0, 3);
            lines.push_back(line);
        }
        return lines;
    }
    // Reads the whole file a peer has written. A file that doesn't exist gives an empty text, so
    // the absence of a word alone doesn't prove that the peer wrote anything.
    std::string peerFile(const std::string& name) const {
        std::ifstream in(peers_.path() + "/" + name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    server_test::FreshPeerData peers_;
};

// Compares the complete list of audio calls, so their order counts as well. Switching on stops the
// music before playing it, which starts the piece from the top, and sets the volume last.
TEST_F(Options, MusicStopsWhenSwitchedOffAndStartsAgainFromTheTopAtItsVolume) {
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(toggle(o, O::mBgmBtn)->lastAnimation(), "on");
    using Lines = std::vector<std::string>;
    EXPECT_EQ(audioOf([&] { o->onBtnBgm(nullptr); }), (Lines{"stopMusic", "musicVolume 0.0"}));
    EXPECT_FALSE(SettingVal::isBGMOn());
    // The button plays a transition when pressed, while a newly opened popup shows the resting
    // "on" or "off".
    EXPECT_EQ(toggle(o, O::mBgmBtn)->lastAnimation(), "on_to_off");
    EXPECT_EQ(audioOf([&] { o->onBtnBgm(nullptr); }),
              (Lines{"stopMusic", "playMusic sound/bgm/lobby_bgm.mp3", "musicVolume 0.4"}));
    EXPECT_TRUE(SettingVal::isBGMOn());
    EXPECT_EQ(toggle(o, O::mBgmBtn)->lastAnimation(), "off_to_on");
}

TEST_F(Options, EffectsFallSilentAndEverySwitchIsStoredAtOnce) {
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    const std::vector<std::string> off = audioOf([&] { o->onBtnSound(nullptr); });
    EXPECT_NE(std::find(off.begin(), off.end(), "effectsVolume 0.0"), off.end());
    EXPECT_NE(std::find(off.begin(), off.end(), "stopAllEffects"), off.end());
    EXPECT_FALSE(SettingVal::isSoundOn());
    EXPECT_EQ(effectPlays("sound/test.mp3"), 0);
    SoundManager::Inst()->playEffect("sound/test.mp3");
    EXPECT_EQ(effectPlays("sound/test.mp3"), 0) << "silent";

    const bool lowSpec = SettingVal::isLowSpecModeOn();
    o->onBtnLowSpec(nullptr);
    EXPECT_EQ(SettingVal::isLowSpecModeOn(), !lowSpec);
    EXPECT_EQ(toggle(o, O::mLowSpecBtn)->isOn(), !lowSpec);
    EXPECT_FALSE(toggle(o, O::mColorBlindBtn)->isOn());
    o->onBtnColorBlind(nullptr);
    EXPECT_TRUE(SettingVal::isColorBlindOn());
    EXPECT_TRUE(toggle(o, O::mColorBlindBtn)->isOn());
    EXPECT_FALSE(toggle(o, O::mReduceMotionBtn)->isOn());
    o->onBtnReduceMotion(nullptr);
    EXPECT_TRUE(SettingVal::isReduceMotionOn());
    EXPECT_TRUE(toggle(o, O::mReduceMotionBtn)->isOn());

    // A popup opened later shows what was stored.
    o->sendMessageToHandler(DlgMessageBox::kResultClose);
    stepFrames(2);
    PopupOption* again = openOptions();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(toggle(again, O::mSoundBtn)->lastAnimation(), "off");
    EXPECT_TRUE(toggle(again, O::mColorBlindBtn)->isOn());
    EXPECT_TRUE(toggle(again, O::mReduceMotionBtn)->isOn());
    EXPECT_EQ(toggle(again, O::mBgmBtn)->lastAnimation(), "on");
    again->onBtnSound(nullptr);
    EXPECT_TRUE(SettingVal::isSoundOn());
}

TEST_F(Options, AOneButtonSpeedOutOfRangeIsResetToItsDefault) {
    const struct { int stored, read; } cases[] = {{1, 1}, {5, 5}, {0, 3}, {6, 3}, {-2, 3}, {1000, 3}};
    for (const auto& c : cases) {
        KwGameProperty::sharedInstance()->setInt(SettingVal::kKeyOneButtonSpeed, c.stored);
        EXPECT_EQ(SettingVal::getOneButtonSpeed(), c.read) << c.stored;
        EXPECT_EQ(KwGameProperty::sharedInstance()->getInt(SettingVal::kKeyOneButtonSpeed, -1), c.read)
            << "a value out of range does not stay stored";
    }
    SettingVal::setOneButtonSpeed(9);
    EXPECT_EQ(SettingVal::getOneButtonSpeed(), SettingVal::kOneButtonDefaultSpeed);
}

TEST_F(Options, TheOneButtonAimEntryStoresItsSwitchAndASpeedWithinOneToFive) {
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    SettingVal::setOneButtonAimOn(false);
    SettingVal::setOneButtonSpeed(4);
    auto* entry = dynamic_cast<eng::ControlButton*>(o->getChildByName(PopupOption::kOneButtonAimButtonName));
    ASSERT_NE(entry, nullptr);
    entry->sendActionsForControlEvents(eng::ControlButton::TouchUpInside);
    stepFrames(2);
    auto* aim = findFirst<PopupOneButtonAim>();
    ASSERT_NE(aim, nullptr);
    aim->onBtnToggle(nullptr);
    EXPECT_TRUE(SettingVal::isOneButtonAimOn());
    for (int i = 0; i < 3; ++i) aim->onBtnFaster(nullptr);
    EXPECT_EQ(SettingVal::getOneButtonSpeed(), 5) << "no faster than 5";
    for (int i = 0; i < 7; ++i) aim->onBtnSlower(nullptr);
    EXPECT_EQ(SettingVal::getOneButtonSpeed(), 1) << "no slower than 1";
    auto* speed = dynamic_cast<eng::Label*>(aim->getMemberNode(layout_contract::one_button_aim::mLblSpeed));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->getString(), "1");
    aim->onBtnToggle(nullptr);
    EXPECT_FALSE(SettingVal::isOneButtonAimOn());
    SettingVal::setOneButtonSpeed(SettingVal::kOneButtonDefaultSpeed);
}

TEST_F(Options, TheNotificationSwitchReachesThePushPeer) {
    // Registered before the switch is turned off; without a waiting reminder its absence from the
    // file would show nothing.
    KwGameLocalPushItem reminder{"cookie_full", "Cookies", "Your cookies are full", 600};
    KwGameLocalPush::sharedInstance()->addLocalPush(reminder);
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    o->onBtnMsg(nullptr);
    EXPECT_FALSE(SettingVal::isNotiOn());
    EXPECT_NE(peerFile("push.properties").find("registered=false"), std::string::npos);
    EXPECT_EQ(peerFile("local_pushes.json").find("cookie_full"), std::string::npos) << "reminders dropped";
    // Switching back on registers for push again. The dropped reminder is not looked for here.
    o->onBtnMsg(nullptr);
    EXPECT_TRUE(SettingVal::isNotiOn());
    EXPECT_NE(peerFile("push.properties").find("registered=true"), std::string::npos);
}

TEST_F(Options, TheListSelectsTheLanguageInUseAndKeepingItShowsNoNotice) {
    eng::setLanguageOverride("it");  // stored: none; the device's: not offered
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    o->onBtnLang(nullptr);
    ASSERT_NE(o->getLangList(), nullptr);
    EXPECT_EQ(o->getLangList()->getSelected(), "en");
    o->onBtnLang(nullptr);  // one list at a time
    EXPECT_EQ(findAll([](eng::Node* n) { return dynamic_cast<PopupOptionLangFlat*>(n) != nullptr; }).size(),
              1u);
    o->getLangList()->onBtnOk(nullptr);
    EXPECT_EQ(o->getLangList(), nullptr);
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_EQ(SettingVal::getLang(), "en");
}

// The same button is tapped with the list open and again with it closed. The second tap brings the
// question up, which proves that the first was held back by the list and did not simply miss.
TEST_F(Options, TheOpenListKeepsItsTouchesFromTheButtonsUnderIt) {
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    o->onBtnLang(nullptr);
    ASSERT_NE(o->getLangList(), nullptr);
    stepFrames(1);
    tap(o->getButton("mBtnQA"));  // under the list
    EXPECT_EQ(messageBox(), nullptr);
    tap(o->getLangList()->getMemberNode("mBtnClose"));
    EXPECT_EQ(o->getLangList(), nullptr);
    tap(o->getButton("mBtnQA"));
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_popup_option_qa"));
}

// The invite popup is opened first to show that the change reaches every open screen, not just the
// options.
TEST_F(Options, ChoosingKoreanStoresItAndTheOpenScreensSpeakKoreanBehindTheNotice) {
    // Stores English explicitly, so that choosing Korean is a real change whatever the device
    // speaks.
    SettingVal::setLang("en");
    auto* invite = open<PopupInvite>(layout_contract::invite::file);  // another screen already open
    ASSERT_NE(invite, nullptr);
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(labelOf(o, "mLblTitle"), "Settings");
    o->onBtnLang(nullptr);
    // Selecting alone changes nothing yet; the confirmation on the next line stores the choice.
    o->getLangList()->selectCode("ko");
    o->getLangList()->onBtnOk(nullptr);
    EXPECT_EQ(SettingVal::getLang(), "ko");
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_app_end"));
    // Two screens change their texts, but the notice comes once.
    EXPECT_EQ(findAll([](eng::Node* n) { return dynamic_cast<DlgCommonMsgBox*>(n) != nullptr; }).size(), 1u);
    EXPECT_EQ(labelOf(o, "mLblTitle"), "설정");
    EXPECT_EQ(labelOf(dynamic_cast<GameObject*>(o->getMemberNode(O::mLangBtn)), "mLblLang"), "한국어");
    EXPECT_EQ(labelOf(invite, "mLblTitle"), "친구 초대");
}

TEST_F(Options, AnUnregisterTheServerRefusesKeepsTheSessionAndTheLocalData) {
    KwGameProperty::sharedInstance()->setBool(LoginMarkers::kLogout, false);
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    // The named member is the button's frame, and the part that takes the touch is its first
    // child.
    tap(o->getMemberNode(O::mSprUnregister)->getChildren().front());
    DlgCommonMsgBox* ask = messageBox();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(boxText(ask), StringTable::String("str_popup_option_unregister"));
    const uint32_t before = requestState();
    press(ask, true);
    // Exactly one request, so that the refusal below answers the unregister and nothing else.
    ASSERT_EQ(requestsSince(before), 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), GF::PT::unregister);
    answer(GF::PT::unregister, false);
    pressBack();  // the request layer's error box
    // A Facebook logout would leave an answer waiting here; none means that the session was never
    // asked to end.
    EXPECT_EQ(eng::social::SocialKit::instance().pendingAnswers(), 0) << "no Facebook logout";
    EXPECT_FALSE(KwGameProperty::sharedInstance()->getBool(LoginMarkers::kLogout, false));
    // Still attached to its adapter, so the refusal has not closed the popup.
    EXPECT_EQ(o->getParent(), o->getAdapter());
    bool logged = false;
    // Looks through all the logged events, because others may follow. The attempt is logged even
    // though the server refuses it.
    for (const Json::Value& e : peers_.webLogEvents())
        logged = logged || e["event"].asString() == "unregister";
    EXPECT_TRUE(logged);
}

TEST_F(Options, TheCouponEntrySaysCouponsAreNotReadyAndOpensNoPage) {
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    tap(o->getButton("mBtnCoupon"));
    ASSERT_TRUE(bridge_test::drainUntil([&] { return messageBox() != nullptr; }, 3000));
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_ready_to_open"));
    EXPECT_NE(boxText(messageBox()), "str_ready_to_open") << "the text, not its key";
    EXPECT_EQ(peerFile("actions.jsonl").find("couponPage"), std::string::npos) << "no coupon page";
}

TEST_F(Options, AGuestSeesNoAccountButtonsAndTheirCallbacksDoNothing) {
    // Set before opening, since the popup decides then which buttons to show.
    GlobalVars::GuestMode = true;
    PopupOption* o = openOptions();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->getMemberNode(O::mSprLogout)->isVisible());
    EXPECT_FALSE(o->getMemberNode(O::mSprUnregister)->isVisible());
    EXPECT_EQ(labelOf(o, O::mLblVersion).find("Facebook ID"), std::string::npos);
    // Called directly, as hidden buttons can't be tapped: the callbacks themselves must refuse a
    // guest, without even asking for confirmation.
    o->onBtnLogout(nullptr);
    o->onBtnUnregister(nullptr);
    EXPECT_EQ(messageBox(), nullptr);
}

}  // namespace
}  // namespace lobby_test
