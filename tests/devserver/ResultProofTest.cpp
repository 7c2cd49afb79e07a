// Results proven by their replays, end to end: a timed game is played on the stage by the replay tests'
// bot for a fresh account of a dev server whose verifier is the real game host; forged results (a score or
// gold one higher in the claim and the replay alike, a dropped input, no replay, another game data version)
// are refused with the profile unchanged and a log line naming the account, and then the true result is
// credited.
#include <gtest/gtest.h>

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
    Frame sendResult(RawClient& client, const GameReplay* replay, const protocol::ReplayFigures& claim) {
        Json::Value data = client.keyed();
        data[K::score] = Json::Int64(claim.score + claim.bonusScore);
        data[K::gold] = Json::Int64(claim.gold);
        data[K::exp] = Json::Int64(claim.exp);
        data[K::floor] = Json::Int64(claim.floor);
        data[K::soul] = Json::Int64(claim.soul);
        if (replay) {
            std::string bytes;
            EXPECT_TRUE(protocol::writeGameReplay(*replay, &bytes));
            data[K::replay] = protocol::base64Encode(bytes);
        }
        return client.send(GF::PT::resultGame, data);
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

    replay_testing::GameCase timed("timed");
    timed.account = before;  // the game plays with the account's own loadout
    const replay_testing::PlayedGame game = replay_testing::playCase(timed, scene(), [this] { stepFrames(1); });
    ASSERT_TRUE(game.ended);
    const GameReplay& truth = game.replay;
    ASSERT_GT(truth.figures.score, 0);

    Json::Value ready = client.keyed();
    ready[K::gameItems] = "";
    ready[K::gold] = 0;
    ready[K::soul] = 0;
    ASSERT_TRUE(client.send(GF::PT::readyGame, ready).succ);
    const std::string opened = figures(client.myInfo());

    struct Forgery {
        const char* name;
        std::function<void(GameReplay&, protocol::ReplayFigures&)> forge;
        bool withReplay = true;
    };
    const Forgery forgeries[] = {
        {"score +1 in the claim alone", [](GameReplay&, protocol::ReplayFigures& c) { ++c.score; }},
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
        {"another game data version",
         [](GameReplay& r, protocol::ReplayFigures&) { r.gameDataVersion = "0"; }},
        {"marked as a practice without a clock",
         [](GameReplay& r, protocol::ReplayFigures&) { r.loadout.practice = 2; }},
        {"no replay", [](GameReplay&, protocol::ReplayFigures&) {}, false},
    };
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.name);
        GameReplay forged = truth;
        protocol::ReplayFigures claim = truth.figures;
        f.forge(forged, claim);
        const Frame answer = sendResult(client, f.withReplay ? &forged : nullptr, claim);
        EXPECT_TRUE(answer.transportOk);
        EXPECT_FALSE(answer.succ);
        EXPECT_EQ(answer.errCode, devserver::Result::unverified);
        EXPECT_EQ(figures(client.myInfo()), opened) << "nothing moved";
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

    const Frame honest = sendResult(client, &truth, truth.figures);
    if (!honest.succ)
        for (const std::string& line : server_.logLines()) ADD_FAILURE() << line;
    ASSERT_TRUE(honest.succ) << honest.errCode;
    const Json::Value after = client.myInfo();
    EXPECT_EQ(after[K::gold].asInt64(), before[K::gold].asInt64() + truth.figures.gold);
    EXPECT_EQ(after[K::exp].asInt64(), before[K::exp].asInt64() + truth.figures.exp);
    EXPECT_EQ(after[K::leaderBoard][K::topScore].asInt64(), truth.figures.score + truth.figures.bonusScore);
    EXPECT_EQ(after[K::leaderBoard][K::topFloor].asInt64(), truth.figures.floor);
}

}  // namespace
