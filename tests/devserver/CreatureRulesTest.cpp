// The creature shop's and the equipment's rules on the dev server: a draw the player cannot pay for, of a
// box the game data lacks or at a price it does not ask, is refused; the tutorial's free draw comes once,
// at its step and from its box; an equipment of creatures not owned, of unknown slots or with one creature
// in two slots is refused. Every refusal changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "protocol/GF.h"
#include "server/RequestContext.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace {

using devserver_test::Frame;
using devserver_test::RawClient;
using devserver_test::ServerUnderTest;
namespace R = devserver::Result;

class CreatureRules : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start(true, devserver_test::acceptUnverifiedResults));
        client_ = std::make_unique<RawClient>(server_.server().port(), server_.server().caFile());
        ASSERT_TRUE(client_->registerGuest("guest_creatures"));  // 10 jewels, 5000 gold, 100 souls
    }
    Frame draw(const std::string& uid, int diamond, int gold, int soul) {
        Json::Value d = client_->keyed();
        d["uid"] = uid;
        d["diamond"] = diamond;
        d["gold"] = gold;
        d["soul"] = soul;
        return client_->send(GF::PT::gachaCreature, d);
    }
    Frame equip(const Json::Value& order) {
        Json::Value d = client_->keyed();
        d["order"] = order;
        return client_->send(GF::PT::equipCreature, d);
    }
    Frame tutorialStep(int step) {
        Json::Value d = client_->keyed();
        d[GF::Key::gameTutorialFinished] = step;
        return client_->send(GF::PT::gameTutorialFinished, d);
    }
    static Json::Value order(std::initializer_list<std::pair<const char*, const char*>> slots) {
        Json::Value o(Json::objectValue);
        for (const auto& s : slots) o[s.first] = s.second;
        return o;
    }

    ServerUnderTest server_;
    std::unique_ptr<RawClient> client_;
};

TEST_F(CreatureRules, DrawsThatAreNotPaidOrNotOfferedAreRefusedAndChangeNothing) {
    const Json::Value before = client_->myInfo();
    struct Case {
        const char* what;
        const char* uid;
        int diamond, gold, soul;
        int errCode;
    };
    const Case cases[] = {
        {"a box the game data lacks", "cshop_99", 0, 5000, 0, R::unavailable},
        {"an empty box id", "", 0, 5000, 0, R::unavailable},
        {"jewels the player lacks", "cshop_03", 30, 0, 0, R::noDiamond},
        {"gold the player lacks", "cshop_02", 0, 12000, 0, R::noGold},
        {"below the box's price", "cshop_01", 0, 0, 50, R::invalid},
        {"in another currency", "cshop_01", 0, 100, 0, R::invalid},
        {"in two currencies", "cshop_01", 5, 0, 100, R::invalid},
        {"free outside the tutorial", "cshop_03", 0, 0, 0, R::invalid},
    };
    for (const Case& c : cases) {
        const Frame f = draw(c.uid, c.diamond, c.gold, c.soul);
        EXPECT_TRUE(f.transportOk) << c.what;
        EXPECT_FALSE(f.succ) << c.what;
        EXPECT_EQ(f.errCode, c.errCode) << c.what;
    }
    EXPECT_EQ(client_->myInfo(), before);
    // The same box at its price goes through.
    const Frame paid = draw("cshop_01", 0, 0, 100);
    ASSERT_TRUE(paid.succ);
    EXPECT_EQ(paid.data["soul"].asInt(), 0);
    EXPECT_FALSE(paid.data["latestGachaCreature"].asString().empty());
}

TEST_F(CreatureRules, TheTutorialsFreeDrawComesOnceAtItsStepFromTheLastBox) {
    ASSERT_TRUE(tutorialStep(2).succ);
    EXPECT_EQ(draw("cshop_03", 0, 0, 0).errCode, R::invalid) << "before the step that gives it";
    ASSERT_TRUE(tutorialStep(3).succ);
    EXPECT_EQ(draw("cshop_01", 0, 0, 0).errCode, R::invalid) << "from another box";
    const Frame free = draw("cshop_03", 0, 0, 0);
    ASSERT_TRUE(free.succ);
    EXPECT_EQ(free.data["diamond"].asInt(), 10) << "nothing charged";
    const std::string drawn = free.data["latestGachaCreature"].asString();
    EXPECT_GE(drawn, std::string("creature_09")) << "grades 3 and 4 are creature_09 to creature_16";
    const Json::Value after = client_->myInfo();
    EXPECT_EQ(draw("cshop_03", 0, 0, 0).errCode, R::invalid) << "a second free draw";
    EXPECT_EQ(client_->myInfo(), after);
}

// The tutorial ends by saving the equipment and starting a game without "readyGame": that game's result
// counts, once.
TEST_F(CreatureRules, TheTutorialsLastStepOpensTheOneGameItStarts) {
    Json::Value result = client_->keyed();
    result["score"] = 1200;
    result["gold"] = 30;
    result["exp"] = 5;
    result["floor"] = 2;
    result["soul"] = 1;
    EXPECT_EQ(client_->send(GF::PT::resultGame, result).errCode, R::invalid) << "no game is open";
    ASSERT_TRUE(tutorialStep(3).succ);
    ASSERT_TRUE(tutorialStep(4).succ);
    EXPECT_TRUE(tutorialStep(4).succ) << "a repeated step is answered";
    EXPECT_TRUE(client_->send(GF::PT::resultGame, result).succ);
    EXPECT_EQ(client_->send(GF::PT::resultGame, result).errCode, R::invalid)
        << "one game, not one per repeat";
}

TEST_F(CreatureRules, AnEquipmentOfCreaturesNotOwnedUnknownSlotsOrRepeatsIsRefused) {
    const Json::Value before = client_->myInfo();  // creature_01 in slot1
    struct Case {
        const char* what;
        Json::Value order;
        int errCode;
    };
    const Case cases[] = {
        {"a creature not owned", order({{"slot1", "creature_01"}, {"slot2", "creature_16"}, {"slot3", ""}}),
         R::unavailable},
        {"a creature the catalogue lacks", order({{"slot2", "creature_99"}}), R::unavailable},
        {"a slot that does not exist", order({{"slot4", "creature_01"}}), R::invalid},
        {"one creature in two slots",
         order({{"slot1", "creature_01"}, {"slot2", "creature_01"}, {"slot3", ""}}), R::invalid},
        {"the kept slot's creature again", order({{"slot2", "creature_01"}}), R::invalid},
    };
    for (const Case& c : cases) {
        const Frame f = equip(c.order);
        EXPECT_FALSE(f.succ) << c.what;
        EXPECT_EQ(f.errCode, c.errCode) << c.what;
    }
    Json::Value notAnObject = client_->keyed();
    notAnObject["order"] = "slot1";
    EXPECT_EQ(client_->send(GF::PT::equipCreature, notAnObject).errCode, R::invalid);
    EXPECT_EQ(client_->myInfo(), before);

    // Moving the creature to another slot and emptying the first is one valid request.
    const Frame moved = equip(order({{"slot1", ""}, {"slot2", "creature_01"}, {"slot3", ""}}));
    ASSERT_TRUE(moved.succ);
    EXPECT_EQ(moved.data["order"]["slot1"].asString(), "");
    EXPECT_EQ(moved.data["order"]["slot2"].asString(), "creature_01");
}

}  // namespace
