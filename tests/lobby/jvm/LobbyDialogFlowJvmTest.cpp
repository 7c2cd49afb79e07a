// The lobby's notices over the real platform store and clock: which timed offer is due on which day
// (the day markers, windows, counts and hidden days), and the whole chain on entering the lobby as a
// table of starting states, each giving the popups in the order they open and the markers written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/data/LevelTable.h"
#include "Classes/data/SettingVal.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/LobbyEventOffers.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/PopupInGameEvent.h"
#include "Classes/lobby/PopupTutorial.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"
#include "engine/scene/Label.h"
#include "tests/lobby/LobbyPopupStage.h"
#include "tests/server/ServerTestVm.h"

namespace lobby_test {
namespace {

namespace offers = lobby_event_offers;

std::string stored(const std::string& key) {
    return KwGameProperty::sharedInstance()->getString(key, "<none>");
}

// Builds a free event that is open through all of 2025 unless other times are given. Times are
// twelve digits, year down to minute, and each test changes just the field it is about. The limit
// of 5 is what the "used up" case reaches.
InGameEventInfo event(const std::string& uid, const std::string& start = "202501010000",
                      const std::string& end = "202512312359") {
    InGameEventInfo e;
    e.uid = uid;
    e.starttime = start;
    e.endtime = end;
    e.condition = "daily_play_game";
    e.sellprice = "free";
    e.getlimit = 5;
    e.storeuid = "";
    return e;
}

// Asks the offer rules directly, without a lobby: events, counts and the time are passed in, and
// only the markers go through the real store.
class LobbyEventOffers : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so no test touches the store without
    // the running platform.
    void SetUp() override { ASSERT_TRUE(server_test::vmRunning()); }
    // Cuts the day out of `now`, so the day and the time can't disagree: "202506101200" gives the
    // day "20250610". Each call may write a marker, so the order of calls within a test matters.
    offers::Offer offer(const std::map<std::string, InGameEventInfo>& events, const std::string& now,
                        const std::map<std::string, EncodeInt>& counts = {}) {
        // Stands for the store's answer about its products: "gem_03" is sold, every other id is
        // unknown.
        auto known = [](const std::string& uid) { return uid == "gem_03"; };
        return offers::nextOffer(events, counts, now.substr(0, 8), now, known);
    }
    server_test::FreshPeerData peers_;
};

// Asking is what marks the day; nothing has to be shown or closed for it. The second question, at
// 23:00 on the same date, therefore gets an empty offer, and the third, dated the 11th, finds the
// marker out of date.
TEST_F(LobbyEventOffers, AnOpenEventIsOfferedOnceADayAndMarkedForThatDay) {
    const std::map<std::string, InGameEventInfo> events = {{"a", event("a")}};
    const offers::Offer first = offer(events, "202506101200");
    EXPECT_EQ(first.uid, "a");
    EXPECT_EQ(first.file, offers::kFreeOfferFile);
    EXPECT_EQ(stored(offers::dailyCheckKey("a")), "20250610");
    EXPECT_TRUE(offer(events, "202506102300").uid.empty()) << "not again the same day";
    EXPECT_EQ(offer(events, "202506110900").uid, "a") << "the next day again";
}

// Separates the two ways of not being offered. A used-up event still spends its day and is marked,
// while a hidden, closed, malformed or unsellable one leaves no marker and so can still be offered
// later that day if its state changes.
TEST_F(LobbyEventOffers, WhatIsOfferedAndWhatIsMarked) {
    struct Case {
        const char* what;
        InGameEventInfo e;
        // The blocking day itself is still hidden: "20250610" blocks the 10th, "20250609" no
        // longer does.
        std::string blockedUntil;  // "" for none
        // Compared with the event's limit of 5, so 5 uses leave nothing to offer.
        int used;
        bool offered;
        std::string marked;  // the day marker afterwards ("<none>" when nothing is written)
    };
    // A price other than "free" together with a product id makes the event a discount, which is
    // offered only when the product is known. The copy below differs in its product alone, so that
    // case can fail for no other reason.
    InGameEventInfo sale = event("s");
    sale.sellprice = "$4.99";
    sale.storeuid = "gem_03";
    InGameEventInfo unknownProduct = sale;
    unknownProduct.storeuid = "gem_99";
    // Every case is asked at 12:00 on 10 June 2025. A start at 13:00 is an hour too late, and an
    // end at 12:00 on the 9th is a day past. A time with 11 digits or with letters counts as not
    // open, although the rest of that event is valid.
    const std::vector<Case> cases = {
        {"a discount of a known product", sale, "", 0, true, "20250610"},
        {"a discount of an unknown product", unknownProduct, "", 0, false, "<none>"},
        {"hidden up to today", event("s"), "20250610", 0, false, "<none>"},
        {"hidden up to yesterday", event("s"), "20250609", 0, true, "20250610"},
        {"used up", event("s"), "", 5, false, "20250610"},
        {"not open yet today", event("s", "202506101300"), "", 0, false, "<none>"},
        {"over", event("s", "202501010000", "202506091200"), "", 0, false, "<none>"},
        {"start time of 11 digits", event("s", "20250101000"), "", 0, false, "<none>"},
        {"end time with letters", event("s", "202501010000", "2025123123xx"), "", 0, false, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the blocking day is written. Without a fresh store, the marker left by
        // the first case would make "hidden up to yesterday" look already offered.
        server_test::FreshPeerData fresh;
        if (!c.blockedUntil.empty())
            KwGameProperty::sharedInstance()->setString(offers::blockingDateKey("s"), c.blockedUntil);
        const offers::Offer got = offer({{"s", c.e}}, "202506101200", {{"s", EncodeInt(c.used)}});
        // An empty uid is how `nextOffer` says that nothing is due.
        EXPECT_EQ(!got.uid.empty(), c.offered);
        EXPECT_EQ(stored(offers::dailyCheckKey("s")), c.marked);
    }
}

// The question at 10:00 must leave no marker, or the one at 15:00 would find the day already
// spent. The start minute itself counts as open.
TEST_F(LobbyEventOffers, AnEventOpeningLaterInTheDayIsStillOfferedThatDay) {
    const std::map<std::string, InGameEventInfo> events = {{"a", event("a", "202506101500")}};
    EXPECT_TRUE(offer(events, "202506101000").uid.empty());
    EXPECT_EQ(offer(events, "202506101500").uid, "a");
}

// The events are listed with "b" first on purpose: the map sorts them, so "a" is offered first.
// One call marks only the event it returns, which leaves "b" for the second call and nothing for
// the third.
TEST_F(LobbyEventOffers, OfTwoDueEventsTheFirstInKeyOrderComesFirstAndTheSecondNext) {
    const std::map<std::string, InGameEventInfo> events = {{"b", event("b")}, {"a", event("a")}};
    EXPECT_EQ(offer(events, "202506101200").uid, "a");
    EXPECT_EQ(offer(events, "202506101200").uid, "b");
    EXPECT_TRUE(offer(events, "202506101200").uid.empty());
}

// Of the three events, "d" is a free connection event, "p" a paid one and "x" is tied to playing.
// Only "d" may give the reward.
TEST_F(LobbyEventOffers, TheDailyConnectionRewardNeedsAFreeOpenConnectionEvent) {
    InGameEventInfo daily = event("d");
    daily.condition = "daily_connection";
    InGameEventInfo paid = daily;
    paid.uid = "p";
    paid.sellprice = "$1.99";
    const std::map<std::string, InGameEventInfo> events = {{"d", daily}, {"p", paid}, {"x", event("x")}};
    // This check keeps its own marker, the last connection day, apart from the daily offer marker.
    // That lets one event appear both as an offer and as a reward on the same day.
    const offers::Offer reward = offers::nextDailyConnectionReward(events, {}, "20250610", "202506101200");
    EXPECT_EQ(reward.uid, "d");
    EXPECT_TRUE(reward.rewardMode);
    EXPECT_EQ(reward.file, offers::kRewardFile);
    // With "d" spent by the first call, only "p" could still answer here.
    EXPECT_TRUE(offers::nextDailyConnectionReward(events, {}, "20250610", "202506101200").uid.empty())
        << "a paid connection event never shows the reward";
    EXPECT_EQ(stored(offers::lastConnectDayKey("p")), "20250610") << "its day is considered all the same";
    EXPECT_EQ(stored(offers::lastConnectDayKey("x")), "<none>") << "other events are not connection events";
}

// The whole chain ----------------------------------------------------------------------------------------

class LobbyDialogFlow : public LobbyPopupStage {
  protected:
    // Prepares a player for whom neither the tutorial nor a clock difference gets in the way, so
    // that each test changes only the state it is about. The base stage comes first because the
    // game data read below is taken from it.
    void SetUp() override {
        LobbyPopupStage::SetUp();
        // As the game does at start: the sound manager asks the options stored in the real store.
        SettingVal::connectSoundManager();
        ASSERT_TRUE(server_test::vmRunning());
        LevelTable::Inst()->loadTable(data()->getLevel());
        MyUserInfo* me = MyUserInfo::Inst();
        me->userId = "me_1";
        me->fbUserName = "local.player";
        // Past the lobby's tutorial step; step 0 in the table below is what brings the tutorial
        // up.
        me->gameTutorialStep = 4;
        // Puts the server's clock level with the device's. When the two are days apart, the timed
        // notices stay away.
        InfoManager::Inst()->getGameInfo().serverClock = KwGameUtils::sharedInstance()->timeFrom1970();
        // Taken from the same platform clock that the lobby runs on, so the markers can be
        // compared with it as plain eight-digit text.
        today_ = KwGameUtils::sharedInstance()->getLocalTimeWithDelta(0).substr(0, 8);
        ASSERT_EQ(today_.size(), 8u);
    }
    /// What the newest popup is: "offer:<uid>", "discount:<uid>", "reward:<uid>", "gift", "box:<tag>",
    /// "tutorial", or "" for none.
    std::string newestPopup() {
        // A box already taken off its parent is left out, and the last one found counts as the
        // newest.
        auto all = findAll(
            [](eng::Node* n) { return dynamic_cast<DlgMessageBox*>(n) != nullptr && n->getParent(); });
        if (all.empty()) return "";
        auto* box = dynamic_cast<DlgMessageBox*>(all.back());
        // The event popups share one class, so their layout tells them apart: a sale ratio means a
        // discount, a day label a free offer, and neither the reward. The ratio is asked first, so
        // it decides even where both are present.
        if (auto* event = dynamic_cast<PopupInGameEvent*>(box)) {
            const std::string kind = box->getMemberNode("mSaleRatioBMFont") ? "discount"
                                     : box->getMemberNode("mDayLabel")      ? "offer"
                                                                            : "reward";
            return kind + ":" + event->getEvent().uid;
        }
        // The result tag is the only thing that tells one common message box from another here,
        // such as "box:5" for the migration reward and "box:3" for the review prompt.
        if (auto* common = dynamic_cast<DlgCommonMsgBox*>(box))
            return "box:" + std::to_string(common->getResultTag());
        if (dynamic_cast<PopupTutorial*>(box)) return "tutorial";
        // The gift has no class of its own and is recognised by its text. Whatever is left answers
        // with its class name, which is where "DlgMessageBox" and "PopupUpgradeShop" in the
        // tutorial case come from.
        auto* text =
            dynamic_cast<eng::Label*>(box->getChildByTag(layout_contract::lobby_notices::reparationTextTag));
        if (text && text->getString() == StringTable::String("str_today_gift")) return "gift";
        return box->className();
    }
    /// Enters the lobby from `previous` and closes every notice as it comes; the server grants today's gift.
    std::vector<std::string> enterAndCloseAll(const std::string& previous) {
        // Set before the lobby is loaded, because the lobby chooses its notices by the screen it
        // is entered from: "title" brings the daily ones, "game" holds them back.
        BaseLayer::setLayerName(previous);
        lobby_ = dynamic_cast<LobbyMainLayer*>(
            RegisterNodeLoader::Inst()->loadNodeFromLayout(layout_contract::lobby::file));
        // ASSERT_NE can't be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves by hand.
        EXPECT_NE(lobby_, nullptr);
        if (!lobby_) return {};
        // Another request, dropped at once, so that an earlier case's gift request is not taken for this
        // one's.
        ServerRequest::Inst()->reqGameInfo();
        dropRequests();
        std::vector<std::string> seen;
        bool granted = false;
        // Answered before any frame passes: the stage's server address would refuse it in transport.
        auto grantGiftIfAsked = [&] {
            // The gift is granted once for each entry; a later look at the same last request must
            // not answer it again.
            if (granted || ServerRequest::Inst()->getLastRequestPt() != "todayRewardDate") return;
            granted = true;
            Json::Value gift;
            // The granted day goes back to the player, as the server would send it.
            gift["todayRewardDate"] = today_;
            answer("todayRewardDate", true, gift);
        };
        // Joining the screen starts the chain, and the gift can be asked for during this very call
        // when no offer comes before it.
        screen_->addChild(lobby_);
        grantGiftIfAsked();
        stepFrames(2);
        // Twelve rounds are more than the longest expected list, which has five popups. A notice
        // that refuses to close thus ends in a wrong list and not in an endless loop.
        for (int guard = 0; guard < 12; ++guard) {
            const std::string popup = newestPopup();
            if (popup.empty()) break;
            seen.push_back(popup);
            // The same search as in `newestPopup`, with no frame in between, so the box closed is
            // the one just recorded. It can't be empty, since a popup was named above.
            auto all = findAll(
                [](eng::Node* n) { return dynamic_cast<DlgMessageBox*>(n) != nullptr && n->getParent(); });
            // Goes through the box's own close callback, so that the chain hears of it and moves
            // on to its next notice.
            dynamic_cast<DlgMessageBox*>(all.back())->onBtnClose(nullptr);
            // Closing the last offer can send the gift request, so it is answered before the
            // frames below run.
            grantGiftIfAsked();
            stepFrames(2);
        }
        return seen;
    }
    server_test::FreshPeerData peers_;
    std::string today_;
    // Belongs to the screen, not to the fixture. It stays in place after `enterAndCloseAll`, and a
    // test that enters again removes it first.
    LobbyMainLayer* lobby_ = nullptr;
};

// Each row is a full entry into the lobby. The popups are compared as a list, so a missing, extra
// or swapped one fails, and the store keys then show which days were spent.
TEST_F(LobbyDialogFlow, StartingStatesGiveTheirNoticesInOrderAndWriteTheirMarkers) {
    struct Case {
        const char* what;
        // Runs after the common reset, so whatever it sets wins over the defaults.
        std::function<void(const std::string& today)> prepare;
        std::string previous;
        std::vector<std::string> popups;
        std::vector<std::string> markedToday;  // store keys that hold today afterwards
        std::vector<std::string> untouched;    // store keys never written
    };
    const std::string kDaily = "event_daily_01", kPlay = "event_play_01", kSale = "event_sale_01";
    auto check = offers::dailyCheckKey;
    // The daily event comes up twice on a fresh day, first as an offer and last as the connection
    // reward, each with its own marker. The gift sits between them because the reward waits for
    // the gift's answer.
    const std::vector<Case> cases = {
        {"a fresh day from another screen",
         [](const std::string&) {},
         "title",
         {"offer:" + kDaily, "offer:" + kPlay, "discount:" + kSale, "gift", "reward:" + kDaily},
         {check(kDaily), check(kPlay), check(kSale), offers::lastConnectDayKey(kDaily)},
         {}},
        {"everything already considered today",
         [&](const std::string& today) {
             for (const std::string& uid : {kDaily, kPlay, kSale})
                 KwGameProperty::sharedInstance()->setString(check(uid), today);
             KwGameProperty::sharedInstance()->setString(offers::lastConnectDayKey(kDaily), today);
             // A reward date of today means the gift was already given, so it isn't requested.
             MyUserInfo::Inst()->todayRewardDate = today;
         },
         "title",
         {},
         {},
         {}},
        {"the sale hidden and the play reward used up",
         [&](const std::string& today) {
             // A block that ends today still hides the sale, and its daily marker stays unwritten.
             KwGameProperty::sharedInstance()->setString(offers::blockingDateKey(kSale), today);
             // Uses the play event up. It shows nothing, yet its day is marked, unlike that of the
             // hidden sale.
             MyUserInfo::Inst()->getInGameEventCurrentCount()[kPlay] = 100;
         },
         "title",
         {"offer:" + kDaily, "gift", "reward:" + kDaily},
         {check(kDaily), check(kPlay)},
         {check(kSale)}},
        {"back from a game",
         [](const std::string&) {},
         "game",
         {},
         {},
         {check(kDaily), check(kPlay), check(kSale), offers::lastConnectDayKey(kDaily)}},
        {"the device clock two days off the server's, after a migration",
         [](const std::string&) {
             // 2 * 86400 is 172,800 seconds, two full days. Only the migration box comes, and
             // since no marker is written, the day's offers are still to come once the clocks
             // agree.
             InfoManager::Inst()->getGameInfo().serverClock -= 2 * 86400;
             GlobalVars::nowMigrationCompleted = true;
         },
         "lobby",
         {"box:5"},
         {},
         {check(kDaily), check(kPlay), check(kSale), offers::lastConnectDayKey(kDaily)}},
        {"a player at the lobby's tutorial step",
         [](const std::string&) { MyUserInfo::Inst()->gameTutorialStep = 0; },
         "game",
         // The tutorial leads into the upgrade shop and its guided upgrade (this player has no gold for
         // it); the notices wait until the shop closes.
         {"tutorial", "DlgMessageBox", "box:3", "PopupUpgradeShop"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_test::FreshPeerData fresh;
        // These values live in singletons and globals, which a fresh store does not reset. Without
        // these lines the used-up count or the granted gift of one row would carry over into the
        // next.
        MyUserInfo::Inst()->gameTutorialStep = 4;
        MyUserInfo::Inst()->todayRewardDate = "";
        MyUserInfo::Inst()->getInGameEventCurrentCount().clear();
        InfoManager::Inst()->getGameInfo().serverClock = KwGameUtils::sharedInstance()->timeFrom1970();
        GlobalVars::nowMigrationCompleted = false;
        c.prepare(today_);
        EXPECT_EQ(enterAndCloseAll(c.previous), c.popups);
        for (const std::string& key : c.markedToday) EXPECT_EQ(stored(key), today_) << key;
        for (const std::string& key : c.untouched) EXPECT_EQ(stored(key), "<none>") << key;
        // The fallback is true, so this passes only if the lobby really wrote false; a missing key
        // would fail.
        EXPECT_FALSE(KwGameProperty::sharedInstance()->getBool("Logout", true))
            << "the lobby clears the logout mark";
        // The old lobby has to go before the next row, or its nodes would be found beside those of
        // the new one.
        lobby_->removeFromParent(true);
        stepFrames(1);
    }
}

// Enters by hand, since `enterAndCloseAll` would close the box before its text could be read.
TEST_F(LobbyDialogFlow, TheMigrationRewardNamesTheBonusAndIsLogged) {
    GlobalVars::nowMigrationCompleted = true;
    // Spends every offer, and the lines below the connection reward and the gift, so that the
    // migration box is the only notice left.
    for (const std::string uid : {"event_daily_01", "event_play_01", "event_sale_01"})
        KwGameProperty::sharedInstance()->setString(lobby_event_offers::dailyCheckKey(uid), today_);
    KwGameProperty::sharedInstance()->setString(lobby_event_offers::lastConnectDayKey("event_daily_01"),
                                                today_);
    MyUserInfo::Inst()->todayRewardDate = today_;
    BaseLayer::setLayerName("lobby");
    auto* lobby = dynamic_cast<LobbyMainLayer*>(
        RegisterNodeLoader::Inst()->loadNodeFromLayout(layout_contract::lobby::file));
    ASSERT_NE(lobby, nullptr);
    screen_->addChild(lobby);
    stepFrames(2);
    ASSERT_EQ(newestPopup(), "box:5");
    // Showing the box uses the flag up, so a second entry doesn't announce the reward again.
    EXPECT_FALSE(GlobalVars::nowMigrationCompleted);
    auto* box = findFirst<DlgCommonMsgBox>();
    auto* text = dynamic_cast<eng::Label*>(box->getMemberNode(layout_contract::common_msgbox::mLblTxt));
    ASSERT_NE(text, nullptr);
    // Looks only for the amount, written the way the game writes money, so the wording around it
    // may change.
    EXPECT_NE(
        text->getString().find(Utils::convertToMoney(data()->getSettingInt("setting_migration_bonus_gem"))),
        std::string::npos);
    const std::vector<Json::Value> events = peers_.webLogEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"].asString(), "migrate_to_facebook");
    EXPECT_EQ(events.back()["fields"]["user_id"].asString(), "me_1");
    EXPECT_EQ(events.back()["fields"]["fb_user_name"].asString(), "local.player");
}

// The prompt needs exactly the step from level 2 to 3. Passing over 3 (experience 1000 gives level
// 4), coming from 1, already being at 3, or staying at 2 (experience 200 is below 390) all stay
// silent.
TEST_F(LobbyDialogFlow, TheReviewPromptComesOnlyWhenTheLastGameTookTheLevelFromTwoToThree) {
    struct Case {
        int before;
        int exp;  // level 3 from 390, level 4 from 940
        bool asked;
        int after;
    };
    for (const Case& c : {Case{2, 400, true, 3}, Case{2, 1000, false, 4}, Case{1, 400, false, 3},
                          Case{3, 400, false, 3}, Case{2, 200, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.before) + " -> exp " + std::to_string(c.exp));
        // Holds the level from before the game. The lobby replaces it with the current level
        // whether it asks or not, so one step can't be asked about twice.
        GlobalVars::lastLevToReview = c.before;
        MyUserInfo::Inst()->exp = c.exp;
        // Coming from a game holds the daily notices back, so the list is either the prompt alone
        // or empty.
        const std::vector<std::string> seen = enterAndCloseAll("game");
        EXPECT_EQ(seen, c.asked ? std::vector<std::string>{"box:3"} : std::vector<std::string>{});
        EXPECT_EQ(GlobalVars::lastLevToReview, c.after);
        lobby_->removeFromParent(true);
        stepFrames(1);
    }
}

TEST_F(LobbyDialogFlow, ARefusedGiftLetsTheLaterNoticesCome) {
    for (const std::string uid : {"event_daily_01", "event_play_01", "event_sale_01"})
        KwGameProperty::sharedInstance()->setString(lobby_event_offers::dailyCheckKey(uid), today_);
    BaseLayer::setLayerName("title");
    auto* lobby = dynamic_cast<LobbyMainLayer*>(
        RegisterNodeLoader::Inst()->loadNodeFromLayout(layout_contract::lobby::file));
    ASSERT_NE(lobby, nullptr);
    screen_->addChild(lobby);
    ASSERT_EQ(ServerRequest::Inst()->getLastRequestPt(), "todayRewardDate");
    EXPECT_EQ(newestPopup(), "") << "the flow waits for the answer";
    // The stage's server is not there: the request fails in transport.
    ASSERT_TRUE(stepUntilWithin([&] { return newestPopup() == "box:0"; }, 10));
    // The refusal's own message shows, and the daily-connection reward is there with it.
    auto* reward = findFirst<PopupInGameEvent>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getEvent().uid, "event_daily_01");
    EXPECT_EQ(MyUserInfo::Inst()->getTodayRewardDate(), "") << "a refused gift changes nothing";
}

// The day is stored in the form that the offer rules read. Hidden for 3 days on 10 June 2025, the
// sale would store "20250613" and, as the blocking day counts, be due again on the 14th.
TEST_F(LobbyDialogFlow, HidingAnOfferStoresTheDayItsBlockDaysFromNowAndCloses) {
    std::vector<int> results;
    auto* sale = open<PopupInGameEvent>(layout_contract::in_game_event::discountFile,
                                        [&results](int code) { results.push_back(code); });
    ASSERT_NE(sale, nullptr);
    sale->setInGameEventInfo("event_sale_01", false);  // hidden for 3 days
    sale->onBtnBlock(nullptr);
    EXPECT_EQ(stored(lobby_event_offers::blockingDateKey("event_sale_01")),
              KwGameUtils::sharedInstance()->getLocalTimeWithDelta(3 * 86400).substr(0, 8));
    // Comparing the whole list also shows that the popup reported its closing just once.
    EXPECT_EQ(results, std::vector<int>{DlgMessageBox::kResultClose});
}

TEST_F(LobbyDialogFlow, EnteringPlaysTheLobbyMusicLoopingAtFourTenths) {
    enterAndCloseAll("title");
    bool played = false;
    // No real volume is negative, so a lobby that never sets one fails the last check.
    float volume = -1;
    for (const auto& call : audio_->calls()) {
        // File and looping must belong to the same call; playing the right music once through is
        // not enough.
        if (call.op == "playMusic" && call.name == layout_contract::lobby::bgmFile && call.loop)
            played = true;
        // Keeps the last volume set, which is the one that stays in force.
        if (call.op == "musicVolume") volume = call.volume;
    }
    EXPECT_TRUE(played);
    EXPECT_FLOAT_EQ(volume, 0.4f);
}

}  // namespace
}  // namespace lobby_test
