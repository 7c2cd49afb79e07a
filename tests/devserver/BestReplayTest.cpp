// A player's verified best game of the week, kept with the account and watched by friends: two sandbox
// friends against a dev server whose verifier is the real game host. The player's games are played on the
// stage from the seeds the server deals; the friend fetches the replay of the best one, which reads and
// carries that game's figures; a stranger may not fetch it, a refused forgery never replaces it, and the
// fetches of one account are counted per minute.
#include <gtest/gtest.h>

#include "Classes/server/DealtGame.h"
#include "protocol/Base64.h"
#include "protocol/GF.h"
#include "server/BestReplays.h"
#include "server/RequestContext.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/game/ReplayTestSupport.h"

namespace {

namespace K = GF::Key;
using devserver_test::Frame;
using devserver_test::RawClient;
using protocol::GameReplay;

constexpr const char* kPlayer = "100000000000001";  // the sandbox's "me"
constexpr const char* kAri = "100000000000101";     // a sandbox friend who plays

class BestReplay : public replay_testing::ReplayStage {
  protected:
    void SetUp() override {
        ReplayStage::SetUp();
        ASSERT_TRUE(server_.start(true, [](devserver::ServerOptions& o) {
            o.results.verifier.binary = BC_HOST_BINARY;
            o.results.verifier.timeLimitSeconds = 60;
        }));
    }
    std::unique_ptr<RawClient> logIn(const std::string& userId) {
        auto c = std::make_unique<RawClient>(server_.server().port(), server_.server().caFile());
        EXPECT_TRUE(c->registerFacebook(userId, server_.facebookToken(userId)).succ);
        Json::Value step = c->keyed();
        step[K::gameTutorialFinished] = 4;
        EXPECT_TRUE(c->send(GF::PT::gameTutorialFinished, step).succ);
        return c;
    }
    /// Plays the game the server deals and sends its result with `forge` applied to claim and replay.
    Frame playAndSend(RawClient& client, const std::string& userId, GameReplay* played,
                      const std::function<void(GameReplay&)>& forge = {}, const std::string& ghostOf = "") {
        server_.advance(8 * 60 + 1);
        Json::Value ready = client.keyed();
        ready[K::gameItems] = "";
        ready[K::gold] = 0;
        ready[K::soul] = 0;
        if (!ghostOf.empty()) ready[K::ghostOf] = ghostOf;
        const Frame dealt = client.send(GF::PT::readyGame, ready);
        EXPECT_TRUE(dealt.succ);
        dealtSeed_ = dealt.data[K::seed].asUInt();
        DealtGame::takeFromResponse(dealt.data);
        replay_testing::GameCase timed("timed");
        timed.account = client.myInfo();
        // The experience and best score so far are part of the loadout the server checks; the game
        // reads them from the player's public record, as the lobby's friend lookup fills it.
        Json::Value lookup = client.keyed();
        lookup[K::val] = userId;
        const Json::Value record = client.send(GF::PT::friendPublicInfo, lookup).data[userId];
        MyUserInfo::Inst()->updateFromServer(record);
        timed.topScore = MyUserInfo::Inst()->topScore;
        *played = replay_testing::playCase(timed, scene(), [this] { stepFrames(1); }).replay;
        GameReplay sent = *played;
        if (forge) forge(sent);
        Json::Value data = client.keyed();
        data[K::score] = Json::Int64(sent.figures.score + sent.figures.bonusScore);
        data[K::gold] = Json::Int64(sent.figures.gold);
        data[K::exp] = Json::Int64(sent.figures.exp);
        data[K::floor] = Json::Int64(sent.figures.floor);
        data[K::soul] = Json::Int64(sent.figures.soul);
        data[K::gameNonce] = sent.nonce;
        std::string bytes;
        EXPECT_TRUE(protocol::writeGameReplay(sent, &bytes));
        data[K::replay] = protocol::base64Encode(bytes);
        return client.send(GF::PT::resultGame, data);
    }
    static Frame fetch(RawClient& client, const std::string& friendId) {
        Json::Value data = client.keyed();
        data[K::userId] = friendId;
        return client.send(GF::PT::bestReplay, data);
    }
    /// The fetched replay, read back.
    static GameReplay fetchedReplay(const Frame& f) {
        std::string bytes;
        GameReplay replay;
        std::string why;
        EXPECT_TRUE(protocol::base64Decode(f.data[K::replay].asString(), &bytes));
        EXPECT_TRUE(protocol::readGameReplay(bytes, &replay, &why)) << why;
        return replay;
    }
    static bool better(const GameReplay& a, const GameReplay& b) {
        const int64_t sa = a.figures.score + a.figures.bonusScore,
                      sb = b.figures.score + b.figures.bonusScore;
        return a.figures.floor > b.figures.floor || (a.figures.floor == b.figures.floor && sa > sb);
    }

    devserver_test::ServerUnderTest server_;
    uint32_t dealtSeed_ = 0;
};

TEST_F(BestReplay, TheWeeksBestVerifiedGameIsKeptForFriendsAndOnlyABetterVerifiedOneReplacesIt) {
    auto player = logIn(kPlayer);
    auto ari = logIn(kAri);
    EXPECT_EQ(fetch(*ari, kPlayer).errCode, devserver::Result::unavailable) << "no game yet this week";

    GameReplay first, second, forged;
    ASSERT_TRUE(playAndSend(*player, kPlayer, &first).succ);
    Frame got = fetch(*ari, kPlayer);
    ASSERT_TRUE(got.succ);
    EXPECT_EQ(fetchedReplay(got).nonce, first.nonce);
    EXPECT_EQ(got.data[K::floor].asInt64(), first.figures.floor);

    // A forged better game is refused by the verifier and keeps nothing.
    const Frame refused =
        playAndSend(*player, kPlayer, &forged, [](GameReplay& r) { r.figures.score += 100000; });
    EXPECT_FALSE(refused.succ);
    EXPECT_EQ(fetchedReplay(fetch(*ari, kPlayer)).nonce, first.nonce);

    // Another honest game: kept only when it beats the first.
    const Frame secondAnswer = playAndSend(*player, kPlayer, &second);
    if (!secondAnswer.succ)
        for (const std::string& line : server_.logLines()) ADD_FAILURE() << line;
    ASSERT_TRUE(secondAnswer.succ) << secondAnswer.errCode;
    const GameReplay best = better(second, first) ? second : first;
    EXPECT_EQ(fetchedReplay(fetch(*ari, kPlayer)).nonce, best.nonce);
}

TEST_F(BestReplay, OnlyAFriendFetchesItAndFetchesAreCountedPerMinute) {
    auto player = logIn(kPlayer);
    GameReplay played;
    ASSERT_TRUE(playAndSend(*player, kPlayer, &played).succ);

    RawClient stranger(server_.server().port(), server_.server().caFile());
    ASSERT_TRUE(stranger.registerGuest("guest_stranger"));
    EXPECT_EQ(fetch(stranger, kPlayer).errCode, devserver::Result::unavailable);
    EXPECT_EQ(fetch(*player, kPlayer).errCode, devserver::Result::invalid) << "one's own is not fetched";

    auto ari = logIn(kAri);
    for (int64_t i = 0; i < devserver::best_replays::kFetchesPerMinute; ++i)
        ASSERT_TRUE(fetch(*ari, kPlayer).succ) << i;
    EXPECT_EQ(fetch(*ari, kPlayer).errCode, devserver::Result::unavailable) << "past the minute's fetches";
    server_.advance(61);
    EXPECT_TRUE(fetch(*ari, kPlayer).succ) << "a new minute";
}

TEST_F(BestReplay, AGhostClimbIsDealtTheFriendsSeedAndIsVerifiedLikeAnyGame) {
    auto player = logIn(kPlayer);
    GameReplay best;
    ASSERT_TRUE(playAndSend(*player, kPlayer, &best).succ);

    // A stranger may not climb against the player: refused before anything is charged.
    RawClient stranger(server_.server().port(), server_.server().caFile());
    ASSERT_TRUE(stranger.registerGuest("guest_stranger"));
    const int cookies = stranger.myInfo()[K::cookie].asInt();
    Json::Value ready = stranger.keyed();
    ready[K::gameItems] = "";
    ready[K::gold] = 0;
    ready[K::soul] = 0;
    ready[K::ghostOf] = kPlayer;
    EXPECT_EQ(stranger.send(GF::PT::readyGame, ready).errCode, devserver::Result::unavailable);
    EXPECT_EQ(stranger.myInfo()[K::cookie].asInt(), cookies);

    auto ari = logIn(kAri);
    GameReplay ghostGame;
    const Frame answer = playAndSend(*ari, kAri, &ghostGame, {}, kPlayer);
    EXPECT_EQ(dealtSeed_, best.seed) << "the friend's seed is dealt";
    EXPECT_EQ(ghostGame.seed, best.seed);
    EXPECT_TRUE(answer.succ) << answer.errCode;
    // Ari's sandbox record of the week (floor 14) stands above this climb: it is credited, not kept.
    ASSERT_LT(ghostGame.figures.floor, 14);
    EXPECT_EQ(fetch(*player, kAri).errCode, devserver::Result::unavailable);
}

}  // namespace
