// Results proven by their replays, end to end: a timed game is played on the stage by the replay tests'
// bot for a fresh account of a dev server whose verifier is the real game host; forged results (a score or
// gold one higher in the claim and the replay alike, a dropped input, no replay, another game data version)
// are refused with the profile unchanged and a log line naming the account, and then the true result is
// credited, once: the game the server dealt is taken by one result, and a forgery the verifier disproves
// spends it.
#include <gtest/gtest.h>

#include "Classes/server/DealtGame.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "protocol/Base64.h"
#include "protocol/GF.h"
#include "server/RequestContext.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/game/ReplayTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace K = GF::Key;
using devserver_test::Frame;
using devserver_test::RawClient;
using devserver_test::ServerUnderTest;
using protocol::GameReplay;
using protocol::ReplayInput;

class ResultProof : public replay_testing::ReplayStage {
  protected:
    void SetUp() override {
        ReplayStage::SetUp();
        ASSERT_TRUE(server_.start(true, [](devserver::ServerOptions& o) {
            o.results.verifier.binary = BC_HOST_BINARY;
            o.results.verifier.timeLimitSeconds = 60;
        }));
    }

    /// The account's figures a result changes.
    static std::string figures(const Json::Value& info) {
        std::string out;
        for (const char* key : {K::gold, K::soul, K::exp, K::diamond, K::leaderBoard})
            out += std::string(key) + "=" + info.get(key, Json::Value()).toStyledString();
        return out;
    }
    Frame sendResult(RawClient& client, const GameReplay* replay, const protocol::ReplayFigures& claim,
                     const std::string& nonce) {
        Json::Value data = client.keyed();
        data[K::score] = Json::Int64(claim.score + claim.bonusScore);
        data[K::gold] = Json::Int64(claim.gold);
        data[K::exp] = Json::Int64(claim.exp);
        data[K::floor] = Json::Int64(claim.floor);
        data[K::soul] = Json::Int64(claim.soul);
        if (!nonce.empty()) data[K::gameNonce] = nonce;
        if (replay) {
            std::string bytes;
            EXPECT_TRUE(protocol::writeGameReplay(*replay, &bytes));
            data[K::replay] = protocol::base64Encode(bytes);
        }
        return client.send(GF::PT::resultGame, data);
    }
    /// A "readyGame" without items, then the game it deals played on the stage with the account's loadout
    /// (`adjust` may change the case; `dealt` gets the answer).
    GameReplay dealAndPlay(RawClient& client, const std::function<void(replay_testing::GameCase&)>& adjust = {},
                           Frame* dealtOut = nullptr) {
        server_.advance(8 * 60 + 1);  // a cookie comes back for each game
        Json::Value ready = client.keyed();
        ready[K::gameItems] = "";
        ready[K::gold] = 0;
        ready[K::soul] = 0;
        const Frame dealt = client.send(GF::PT::readyGame, ready);
        EXPECT_TRUE(dealt.succ);
        EXPECT_TRUE(dealt.data[K::seed].isUInt());
        EXPECT_EQ(dealt.data[K::gameNonce].asString().size(), 32u);
        if (dealtOut) *dealtOut = dealt;
        return playDealt(client, dealt, adjust);
    }
    /// The game `dealt` opened, played on the stage.
    GameReplay playDealt(RawClient& client, const Frame& dealt,
                         const std::function<void(replay_testing::GameCase&)>& adjust = {}) {
        DealtGame::takeFromResponse(dealt.data);
        replay_testing::GameCase timed("timed");
        timed.account = client.myInfo();  // the game plays with the account's own loadout
        // (the profile's experience reaches the player as a result's answer would bring it)
        MyUserInfo::Inst()->exp = static_cast<int>(timed.account[K::exp].asInt64());
        if (adjust) adjust(timed);
        const replay_testing::PlayedGame game =
            replay_testing::playCase(timed, scene(), [this] { stepFrames(1); });
        EXPECT_TRUE(game.ended);
        EXPECT_EQ(game.replay.seed, dealt.data[K::seed].asUInt()) << "the game plays the dealt seed";
        EXPECT_EQ(game.replay.nonce, dealt.data[K::gameNonce].asString());
        return game.replay;
    }

    ServerUnderTest server_;
};

TEST_F(ResultProof, ForgedResultsAreRefusedWithTheProfileUnchangedAndTheTrueOneIsCredited) {
    RawClient client(server_.server().port(), server_.server().caFile());
    ASSERT_TRUE(client.registerGuest("20270103090000_424242"));
    Json::Value step = client.keyed();
    step[K::gameTutorialFinished] = 4;
    ASSERT_TRUE(client.send(GF::PT::gameTutorialFinished, step).succ);
    const Json::Value before = client.myInfo();

    // A refused replay spends the game it names, so each row plays a game of its own; a result without
    // a replay leaves the game open.
    struct Forgery {
        const char* name;
        std::function<void(GameReplay&, protocol::ReplayFigures&)> forge;
        bool withReplay = true;
    };
    const Forgery forgeries[] = {
        {"score +1 in the claim alone", [](GameReplay&, protocol::ReplayFigures& c) { ++c.score; }},
        {"another game data version",
         [](GameReplay& r, protocol::ReplayFigures&) { r.gameDataVersion = "0"; }},
        {"no replay", [](GameReplay&, protocol::ReplayFigures&) {}, false},
        {"score +1 in the claim and the replay",
         [](GameReplay& r, protocol::ReplayFigures& c) { ++c.score, ++r.figures.score; }},
        {"gold +1 in the claim and the replay",
         [](GameReplay& r, protocol::ReplayFigures& c) { ++c.gold, ++r.figures.gold; }},
        {"an input dropped",
         [](GameReplay& r, protocol::ReplayFigures&) {
             int ended = 0;
             for (size_t i = 0; i < r.events.size(); ++i)
                 if (r.events[i].kind == ReplayInput::TouchEnded && ++ended == 3) {
                     r.events.erase(r.events.begin() + static_cast<long>(i));
                     break;
                 }
         }},
        {"marked as a practice without a clock",
         [](GameReplay& r, protocol::ReplayFigures&) { r.loadout.practice = 2; }},
    };
    GameReplay truth;
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.name);
        truth = dealAndPlay(client);
        ASSERT_GT(truth.figures.score, 0);
        const std::string opened = figures(client.myInfo());
        GameReplay forged = truth;
        protocol::ReplayFigures claim = truth.figures;
        f.forge(forged, claim);
        const Frame answer = sendResult(client, f.withReplay ? &forged : nullptr, claim, truth.nonce);
        EXPECT_TRUE(answer.transportOk);
        EXPECT_FALSE(answer.succ);
        EXPECT_EQ(answer.errCode, devserver::Result::unverified);
        EXPECT_EQ(figures(client.myInfo()), opened) << "nothing moved";
        if (f.withReplay) {
            // The game is spent: not even its true result is taken now.
            EXPECT_EQ(sendResult(client, &truth, truth.figures, truth.nonce).errCode,
                      devserver::Result::unverified);
            EXPECT_EQ(figures(client.myInfo()), opened);
        }
    }
    bool namedTheFrame = false;
    for (const std::string& line : server_.logLines())
        namedTheFrame |= line.find("resultGame refused for 20270103090000_424242") != std::string::npos &&
                         line.find("first diverging frame") != std::string::npos;
    EXPECT_TRUE(namedTheFrame) << "a replay the verifier parts from is logged with the frame";
    bool namedThePractice = false;
    for (const std::string& line : server_.logLines())
        namedThePractice |= line.find("the game was practice") != std::string::npos;
    EXPECT_TRUE(namedThePractice) << "a practice is refused before it is played again";

    truth = dealAndPlay(client);
    const Json::Value ready = client.myInfo();
    const Frame honest = sendResult(client, &truth, truth.figures, truth.nonce);
    if (!honest.succ)
        for (const std::string& line : server_.logLines()) ADD_FAILURE() << line;
    ASSERT_TRUE(honest.succ) << honest.errCode;
    const Json::Value after = client.myInfo();
    EXPECT_EQ(after[K::gold].asInt64(), ready[K::gold].asInt64() + truth.figures.gold);
    EXPECT_EQ(after[K::exp].asInt64(), before[K::exp].asInt64() + truth.figures.exp);
    EXPECT_EQ(after[K::leaderBoard][K::topScore].asInt64(), truth.figures.score + truth.figures.bonusScore);
    EXPECT_EQ(after[K::leaderBoard][K::topFloor].asInt64(), truth.figures.floor);

    // The same proof again, as is or with its experience re-stamped to the account's new value: the game
    // was taken once.
    const std::string credited = figures(after);
    GameReplay restamped = truth;
    restamped.loadout.exp = after[K::exp].asInt64();
    EXPECT_EQ(sendResult(client, &truth, truth.figures, truth.nonce).errCode, devserver::Result::unverified);
    EXPECT_EQ(sendResult(client, &restamped, truth.figures, truth.nonce).errCode,
              devserver::Result::unverified);
    EXPECT_EQ(figures(client.myInfo()), credited);
}

// The attacks on results that name a game: each row is refused with its answer, and the attacker's
// account is unchanged (balances, experience, board).
TEST_F(ResultProof, AResultIsTakenOnlyForTheGameTheServerOpenedWithWhatItSold) {
    auto guest = [this](const char* id) {
        auto c = std::make_unique<RawClient>(server_.server().port(), server_.server().caFile());
        EXPECT_TRUE(c->registerGuest(id));
        Json::Value step = c->keyed();
        step[K::gameTutorialFinished] = 4;
        EXPECT_TRUE(c->send(GF::PT::gameTutorialFinished, step).succ);
        return c;
    };
    auto player = guest("20270104000000_111111");
    auto other = guest("20270104000000_222222");
    auto magic = [](RawClient& c) {
        Json::Value buy = c.keyed();
        buy[K::uid] = "magic_time_gem";
        buy[K::diamond] = -5;
        return c.send(GF::PT::updateDiamondByShop, buy);
    };

    struct Attack {
        const char* name;
        std::function<Frame(const GameReplay& mine)> send;  // after the player played the game it was dealt
        int answer;
        RawClient* attacker;
    };
    const Attack attacks[] = {
        {"another account sends the player's replay for a game of its own",
         [&](const GameReplay& mine) {
             const GameReplay theirs = dealAndPlay(*other);
             return sendResult(*other, &mine, mine.figures, theirs.nonce);
         },
         devserver::Result::unverified, other.get()},
        {"another account sends the player's replay under the player's game",
         [&](const GameReplay& mine) { return sendResult(*other, &mine, mine.figures, mine.nonce); },
         devserver::Result::unverified, other.get()},
        {"a result that names no game",
         [&](const GameReplay& mine) { return sendResult(*player, &mine, mine.figures, ""); },
         devserver::Result::unverified, player.get()},
        {"the game's nonce with another seed",
         [&](const GameReplay& mine) {
             GameReplay forged = mine;
             ++forged.seed;
             return sendResult(*player, &forged, mine.figures, mine.nonce);
         },
         devserver::Result::unverified, player.get()},
        {"an item the game was not paid for",
         [&](const GameReplay& mine) {
             GameReplay forged = mine;
             forged.loadout.items.push_back("Item_Uid01");
             return sendResult(*player, &forged, mine.figures, mine.nonce);
         },
         devserver::Result::unverified, player.get()},
        {"ten magic times that were never sold",
         [&](const GameReplay& mine) {
             GameReplay forged = mine;
             for (int i = 0; i < 10; ++i)
                 forged.events.push_back({forged.frames, ReplayInput::MagicTime, 0, 0, 1, {}});
             return sendResult(*player, &forged, mine.figures, mine.nonce);
         },
         devserver::Result::unverified, player.get()},
        {"a bonus stage claimed for an ordinary game",
         [&](const GameReplay& mine) {
             GameReplay forged = mine;
             forged.loadout.bonusStage = true;
             return sendResult(*player, &forged, mine.figures, mine.nonce);
         },
         devserver::Result::unverified, player.get()},
        {"magic time bought twice for one game",
         [&](const GameReplay&) {
             EXPECT_TRUE(magic(*player).succ);
             return magic(*player);
         },
         devserver::Result::alreadyOwned, player.get()},
    };
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.name);
        const GameReplay mine = dealAndPlay(*player);
        const std::string unchanged = figures(a.attacker->myInfo());
        const Json::Value diamondsBefore = player->myInfo()[K::diamond];
        const Frame answer = a.send(mine);
        EXPECT_FALSE(answer.succ);
        EXPECT_EQ(answer.errCode, a.answer);
        if (a.answer == devserver::Result::alreadyOwned)
            EXPECT_EQ(player->myInfo()[K::diamond].asInt64(), diamondsBefore.asInt64() - 5) << "charged once";
        else
            EXPECT_EQ(figures(a.attacker->myInfo()), unchanged);
    }
    // Nothing above spent a game that was not the attacker's to spend: the player's own last result is
    // still taken.
    const GameReplay last = dealAndPlay(*player);
    EXPECT_TRUE(sendResult(*player, &last, last.figures, last.nonce).succ);

    // Magic time sold once for the game and taken once in it is credited: the game is played once to
    // learn its score, then again on the same seed with a best score just above it, so the offer comes.
    Frame dealt;
    const GameReplay plain = dealAndPlay(*player, {}, &dealt);
    ASSERT_TRUE(magic(*player).succ);
    const GameReplay withMagic = playDealt(*player, dealt, [&](replay_testing::GameCase& c) {
        c.topScore = static_cast<int>(plain.figures.score) + 1;
        c.acceptMagicTime = true;
    });
    int taken = 0;
    for (const auto& e : withMagic.events) taken += e.kind == ReplayInput::MagicTime && e.arg == 1;
    ASSERT_EQ(taken, 1) << "magic time was offered and taken";
    const Frame credited = sendResult(*player, &withMagic, withMagic.figures, withMagic.nonce);
    if (!credited.succ)
        for (const std::string& line : server_.logLines())
            if (line.find("refused") != std::string::npos) ADD_FAILURE() << line;
    EXPECT_TRUE(credited.succ) << credited.errCode;
}

}  // namespace
