// One game on the stage from its start to its results: the order of the per-frame update, the 3-2-1
// start, time-over and the last shot, the results handed on and sent, magic time, the pause popup at
// each phase, and a "resultGame" that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/SettingVal.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/GameApplication.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameShotRecords.h"
#include "Classes/game/ui_main_top_z.h"
#include "Classes/lobby/PopupFriendShip.h"
#include "Classes/server/ServerRequest.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "tests/game/GameFieldTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using game_testing::GameLayerStage;

DataManager* data() {
    return Singleton<DataManager>::instance();
}

// Runs whole games on a real stage. The game keeps its state in singletons and statics that
// outlive a single test, so SetUp and TearDown both put them back, and each test starts from the
// same defaults whatever order the tests run in.
class GameFlow : public GameLayerStage {
  protected:
    void SetUp() override {
        GameLayerStage::SetUp();
        GlobalVars::clearAll();
        // Nothing listens there: a request that is really sent fails at once.
        ServerRequest::Inst()->setServerUrl("http://127.0.0.1:9");
    }
    void TearDown() override {
        // A test can stop at a failed ASSERT while the pause popup is open. Without this resume
        // the director would stay paused for the tests that follow.
        if (director().isPaused()) director().resume();
        GlobalVars::clearAll();
        DataManager::clearAll();
        InfoManager::clearAll();
        // The level table is a singleton of its own and is not covered by the clearAll calls
        // above. Loading an empty value replaces the rows that loadShippedGameData put there.
        LevelTable::Inst()->loadTable(eng::Value());
        GameLayerStage::TearDown();
    }
    /// The shipped game data with its level table and catalogues (most flow tests run on defaults).
    void loadShippedGameData() {
        const std::string document =
            testing_support::readFile(game_testing::resourcesDir() + "/gamedata/gamedata.json");
        // The JSON must be parsed first, because both the catalogues and the level table below are
        // filled from what DataManager then holds. Tests call this helper before they enter a
        // game.
        ASSERT_TRUE(data()->makeGameDataFromJSon(document));
        InfoManager::Inst()->buildAllFromGameData();
        LevelTable::Inst()->loadTable(data()->getLevel());
    }
    /// A timed game that has only just entered (the 3-2-1 still to come).
    gamelayer* enterWithCountdown(int topScore = 0) {
        // The profile is applied before the scene is created, so the game finds it in place on
        // entering. topScore is set after the profile update, which leaves the argument with the
        // last word.
        Json::Value profile;
        profile["gameTutorialFinished"] = 4;
        MyUserInfo::Inst()->updateFromMyInfo(profile);
        MyUserInfo::Inst()->topScore = topScore;
        GameScene* game = GameScene::create();
        scene()->addChild(game);
        stepFrames(1);
        // The cast gives null when the field root is not a gamelayer, so callers check the pointer
        // before they use it.
        return dynamic_cast<gamelayer*>(game->getFieldRoot());
    }
    /// Effects play only when the player's sound option is on.
    static int sounds() { return SettingVal::isSoundOn() ? 1 : 0; }
    // True when a new shot can start from a quiet field: nothing flying, no field movement, no
    // shot record still being worked off, and a loaded bubble that is ready. current() is tested
    // before isReady() because the queue can be empty, as it is after the last shot.
    bool settled(gamelayer* layer) {
        return !layer->flight().flying() && !layer->bubbleField()->isMoving() &&
               layer->shotRecords()->empty() && layer->bubbleQueue()->current() &&
               layer->bubbleQueue()->current()->isReady();
    }
    /// Lets the clock run out (with nothing in flight) and waits for the last shot to be granted.
    void runToLastShot(gamelayer* layer) {
        // The clock stands still during the 3-2-1, so play must have begun before any time can be
        // run off. This wait returns at once when input is already open.
        ASSERT_TRUE(stepUntil([&] { return layer->isInputEnabled(); }, 300)) << "play has begun";
        ASSERT_TRUE(stepUntil([&] { return settled(layer); }, 600));
        // Read only after both waits, since they use up play time themselves. The big steps below
        // then cover just what is left.
        const float left = layer->clock().playTime() - layer->clock().elapsed();
        // The cast drops the fraction and the two extra frames make up for it. With 10.1 s left,
        // 10.1 / 0.25 gives 40, plus 2 is 42 frames, or 10.5 s, which is past the end.
        stepFrames(static_cast<int>(left / 0.25f) + 2, 0.25f);
        ASSERT_TRUE(layer->isTimeOver());
        // Time-over and the last shot are separate states. The shot is granted some frames after
        // the clock has run out, so this waits for it instead of testing at once.
        ASSERT_TRUE(stepUntil([&] { return layer->isLastShotMode(); }, 200));
    }
    // A shot is a touch that begins and ends at the same point: the press aims and the release
    // fires. No frame passes between the two, so the caller steps the frames that move the bubble.
    void fire(gamelayer* layer, const eng::Vec2& at = {320, 600}) {
        layer->touchBeganAt(at);
        layer->touchEndedAt(at);
    }
    /// The open common message box with `tag` on the stage, or null.
    DlgCommonMsgBox* messageBox(int tag) {
        // Searches the whole node tree, as a box may hang at any depth. A box counts only while it
        // has a parent and is visible, so one that was closed but not yet freed is not reported.
        // If several match, the last one visited wins.
        DlgCommonMsgBox* found = nullptr;
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            auto* box = dynamic_cast<DlgCommonMsgBox*>(n);
            if (box && box->getResultTag() == tag && box->getParent() && box->isVisible()) found = box;
            for (eng::Node* c : n->getChildren()) walk(c);
        };
        walk(scene());
        return found;
    }
};

TEST_F(GameFlow, ThePerFrameUpdateRunsItsStepsInTheFixedOrder) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    std::vector<std::string> trace;
    layer->setStepTrace(&trace);
    stepFrames(1);
    const std::vector<std::string> expected = {"pushBack",   "combo",          "flight",    "walk",
                                               "feverStart", "fieldShift",     "goldCoins", "popWaves",
                                               "falling",    "creatureStrike", "fruits",    "removeRecords",
                                               "clock",      "monsterAttacks", "endCheck"};
    EXPECT_EQ(trace, expected);
    // The frame of a landing runs every step too: the clock advances on it.
    fire(layer);
    ASSERT_TRUE(stepUntil([&] { return layer->flight().flying() != nullptr; }, 60));
    bool landed = false;
    for (int frame = 0; frame < 200 && !landed; ++frame) {
        trace.clear();
        const float before = layer->clock().elapsed();
        stepFrames(1);
        landed = layer->flight().flying() == nullptr;
        if (landed) {
            EXPECT_EQ(trace, expected);
            EXPECT_NEAR(layer->clock().elapsed() - before, 1.0f / 60, 1e-5f);
        }
    }
    EXPECT_TRUE(landed);
    layer->setStepTrace(nullptr);
}

TEST_F(GameFlow, AGameThatShootsAllTheTimeReachesTimeOverAfterItsPlayTimeInFrames) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    const int playFrames = static_cast<int>(std::lround(layer->clock().playTime() * 60));
    int frames = 0, shots = 0;
    while (!layer->isTimeOver() && frames < playFrames + 200) {
        if (layer->isShotPossible()) {
            fire(layer);
            ++shots;
        }
        stepFrames(1);
        ++frames;
    }
    EXPECT_GT(shots, 20) << "the game shot all along";
    // Time-over comes on the first frame past the play time, however many landings there were.
    EXPECT_NEAR(frames, playFrames + 1, 1);
}

TEST_F(GameFlow, TheTutorialHasNoClockAndNoMonsterAttacks) {
    gamelayer* layer = enterGame(true);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isTutorialGame());
    EXPECT_EQ(BaseLayer::CurrLayer, "gametutorial");
    EXPECT_TRUE(layer->isInputEnabled()) << "the tutorial starts at once";
    std::vector<std::string> trace;
    layer->setStepTrace(&trace);
    stepFrames(1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "monsterAttacks"), 0);
    layer->setStepTrace(nullptr);
    stepFrames(400, 0.25f);  // 100 s
    EXPECT_FALSE(layer->isTimeOver());
    // Elapsed time stays at exactly zero rather than merely below the limit, so no length of play
    // can bring a time-over in the tutorial.
    EXPECT_FLOAT_EQ(layer->clock().elapsed(), 0.0f);
    layer->gamePause();
    EXPECT_FALSE(GlobalVars::isGamePause) << "no pause in the tutorial";
    ASSERT_NE(layer->effectNode("TutorialHand"), nullptr);
    EXPECT_TRUE(layer->effectNode("TutorialHand")->isVisible());
}

TEST_F(GameFlow, TheStartCountsDownBeforePlayBegins) {
    gamelayer* layer = enterWithCountdown();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(BaseLayer::CurrLayer, "game");
    ASSERT_NE(layer->effectNode("Ani321Go"), nullptr);
    EXPECT_TRUE(layer->effectNode("Ani321Go")->isVisible());
    EXPECT_EQ(effectPlays(gamelayer::kStartSound), sounds());
    EXPECT_FALSE(layer->isInputEnabled());
    // Input is still closed after 140 frames and open after 155, so play begins between the two.
    // Other tests here step 155 or 160 frames to get past the start; a longer countdown would
    // break them too.
    stepFrames(140);
    EXPECT_FALSE(layer->isInputEnabled());
    EXPECT_FLOAT_EQ(layer->clock().elapsed(), 0.0f) << "the clock waits for play";
    stepFrames(15);
    EXPECT_TRUE(layer->isInputEnabled());
    EXPECT_TRUE(layer->isShotPossible());
}

TEST_F(GameFlow, AScriptedGameHandsItsResultsOnAndSendsThem) {
    data()->addCheckedItem("Item_Uid04", eng::Value());
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->mainTop(), nullptr);
    EXPECT_TRUE(data()->getCheckedItems().dictionaryItems().empty()) << "the items are used up";
    layer->mainTop()->addScore(1234);
    layer->mainTop()->addGold(40);

    // The countdown and its pulse show in the last five seconds.
    eng::Node* hurry = layer->hurryLayer();
    stepFrames(static_cast<int>((layer->clock().playTime() - 5.5f) / 0.25f), 0.25f);
    EXPECT_FALSE(layer->clock().countdownStarted());
    stepFrames(4, 0.25f);
    EXPECT_TRUE(layer->clock().countdownStarted());
    EXPECT_EQ(effectPlays(gamelayer::kCountdownSound), sounds());
    ASSERT_NE(hurry, nullptr);
    EXPECT_GT(hurry->getOpacity(), 0);
    // Its digits are drawn over the red pulse, not tinted by it.
    eng::Node* digits = layer->effectNode("Ani54321");
    ASSERT_NE(digits, nullptr);
    EXPECT_TRUE(digits->isVisible());
    EXPECT_GT(digits->getLocalZOrder(), hurry->getLocalZOrder());

    runToLastShot(layer);
    EXPECT_EQ(effectPlays(gamelayer::kTimeOverSound), sounds());
    EXPECT_EQ(effectPlays(gamelayer::kLastShotSound), sounds());
    EXPECT_TRUE(layer->effectNode("LastShot")->isVisible());
    EXPECT_FALSE(layer->effectNode("TimeOver")->isVisible());
    EXPECT_FALSE(layer->isEnded()) << "the game waits for the last shot";
    stepFrames(120);
    EXPECT_FALSE(layer->isEnded());

    fire(layer);
    EXPECT_TRUE(layer->isLastShotFired());
    EXPECT_EQ(layer->bubbleQueue()->current(), nullptr) << "no bubble after the last shot";
    ASSERT_TRUE(stepUntil([&] { return layer->isEnded(); }, 900));

    const ui_main_top_z& top = *layer->mainTop();
    const GameResults& r = layer->results();
    EXPECT_EQ(r.score, top.getScore());
    EXPECT_EQ(r.exp, top.getExp() * 2);
    EXPECT_FLOAT_EQ(GlobalVars::expRatio, 2.0f);
    EXPECT_FLOAT_EQ(GlobalVars::goldRatio, 1.0f);
    EXPECT_EQ(data()->getResultScore(), r.score);
    EXPECT_EQ(data()->getResultGold(), top.getGold());
    EXPECT_EQ(data()->getResultExp(), r.exp);
    EXPECT_EQ(data()->getResultFloor(), top.getFloor());
    EXPECT_EQ(data()->getResultRewardSoul(), top.getRewardSoul());
    EXPECT_EQ(layer->missionValues().playCount, 1);
    EXPECT_EQ(layer->missionValues().getGold, r.gold);

    ASSERT_TRUE(layer->isResultSent());
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "resultGame");
    const Json::Value& sent = ServerRequest::Inst()->getLastRequestData();
    EXPECT_EQ(sent["score"].asInt(), r.score + r.bonusScore);
    EXPECT_EQ(sent["exp"].asInt(), r.exp);
    EXPECT_EQ(sent["floor"].asInt(), r.floor);
}

TEST_F(GameFlow, AFailedResultKeepsTheResultsAndOffersToSendThemAgain) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    layer->mainTop()->addScore(500);
    runToLastShot(layer);
    fire(layer);
    ASSERT_TRUE(stepUntil([&] { return layer->isEnded(); }, 900));
    const int score = data()->getResultScore();
    // The answer is handed in directly instead of waiting for the network, so the test decides
    // when the request fails and what comes back.
    ServerRequest::Inst()->dispatchResponse("resultGame", false, -1, Json::Value());
    DlgCommonMsgBox* retry = messageBox(gamelayer::kResultRetryTag);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(data()->getResultScore(), score);
    EXPECT_TRUE(layer->isEnded());
    EXPECT_FALSE(layer->isResultAccepted());
    // Sending again posts the same results.
    layer->onKwGameMsgBoxResult(gamelayer::kResultRetryTag, 1);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "resultGame");
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestData()["score"].asInt(),
              layer->results().score + layer->results().bonusScore);
    // An accepted result with no level gained goes on to the result popup, not to the level-up reward.
    Json::Value accepted;
    accepted["gold"] = 0;
    ServerRequest::Inst()->dispatchResponse("resultGame", true, 1, accepted);
    EXPECT_TRUE(layer->isResultAccepted());
    // A gained level would have sent a "levelUpReward" request. That the last request is still
    // "resultGame" shows that this path was not taken.
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "resultGame");
}

TEST_F(GameFlow, AResultThatRaisesTheLevelShowsTheLevelUpPopupAndThenTheResult) {
    loadShippedGameData();
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    runToLastShot(layer);
    fire(layer);
    ASSERT_TRUE(stepUntil([&] { return layer->isEnded(); }, 900));
    const int level = GlobalVars::lastLev;
    int exp = 0;
    while (LevelTable::Inst()->expToLevel(exp) <= level && exp < 10000000) exp += 10;
    Json::Value accepted;
    accepted["exp"] = exp;
    ASSERT_GT(LevelTable::Inst()->expToLevel(exp), level);
    ServerRequest::Inst()->dispatchResponse("resultGame", true, 1, accepted);
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "levelUpReward");
    EXPECT_EQ(layer->openPopup(), nullptr) << "the reward comes first";

    ServerRequest::Inst()->dispatchResponse("levelUpReward", true, 1, Json::Value());
    DlgMessageBox* levelUp = layer->openPopup();
    ASSERT_NE(levelUp, nullptr);
    auto* levelText =
        dynamic_cast<eng::Label*>(levelUp->getChildByTag(layout_contract::game_popups::levelUpLevelTag));
    ASSERT_NE(levelText, nullptr);
    EXPECT_EQ(levelText->getString(),
              std::to_string(LevelTable::Inst()->expToLevel(accepted["exp"].asInt())));
    levelUp->sendMessageToHandler(DlgMessageBox::kResultOk);
    stepFrames(1);
    ASSERT_NE(layer->openPopup(), nullptr);
    EXPECT_STREQ(layer->openPopup()->className(), "PopupGameResult");
}

TEST_F(GameFlow, TheFriendshipItemLendsAFriendsCreatureBeforeTheCountdown) {
    loadShippedGameData();
    MyUserInfo::Inst()->userId = "me";
    std::vector<FacebookFriend> list = {{"f1", "Friend", "", true}};
    Json::Value server;
    server["f1"]["selectedChar"] = "char_01";  // a friend who has played
    server["f1"]["leaderBoard"]["topScore"] = 500;
    server["f1"]["creature"]["items"]["creature_09"]["lev"] = 3;
    // The friend is put together from two sources under the same id "f1": name and identity from
    // the Facebook list, then the character, score and creatures from the server.
    InfoManager::Inst()->updateFriendListFromFB(&list);
    InfoManager::Inst()->updateFriendListFromServer(server);
    // Answered with the friend (0) and with no choice (-1): both games start.
    for (int answer : {0, -1}) {
        SCOPED_TRACE(answer);
        // Added in each round, since entering a game uses the checked items up. Without it the
        // second game would open no popup.
        data()->addCheckedItem("Item_Uid05", eng::Value());
        gamelayer* layer = enterWithCountdown();
        ASSERT_NE(layer, nullptr);
        // Counted before the choice, so the player's own creatures do not matter: answer 0 must
        // give one more than this and answer -1 the same number.
        const size_t own = layer->creatures().size();
        ASSERT_EQ(PopupFriendShip::candidates().size(), 1u);
        DlgMessageBox* popup = layer->openPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_STREQ(popup->className(), "PopupFriendShip");
        // 200 frames is longer than a whole countdown takes, so input that is still closed shows
        // that the 3-2-1 has not begun.
        stepFrames(200);
        EXPECT_FALSE(layer->isInputEnabled()) << "the game waits for the choice";
        EXPECT_FALSE(layer->effectNode("Ani321Go")->isVisible());

        popup->sendMessageToHandler(answer);
        EXPECT_TRUE(layer->effectNode("Ani321Go")->isVisible()) << "the 3-2-1 follows the choice";
        ASSERT_EQ(layer->creatures().size(), own + (answer == 0 ? 1 : 0));
        if (answer == 0) {
            EXPECT_EQ(layer->creatures().back().id, "creature_09");
        }
        EXPECT_TRUE(stepUntil([&] { return layer->isInputEnabled(); }, 300));
        // The layer's parent is the game scene. Removing it clears the stage, so the next round
        // does not run beside the old game.
        layer->getParent()->removeFromParent();
        stepFrames(1);
    }
}

TEST_F(GameFlow, TheSelectedCharacterStandsInTheGameAndAnUnknownOneLeavesAPlainGame) {
    loadShippedGameData();
    struct Case {
        const char* character;
        size_t nodes;
    };
    for (const Case& c : {Case{"char_03", 1}, Case{"char_99", 0}}) {
        SCOPED_TRACE(c.character);
        Json::Value profile;
        profile["gameTutorialFinished"] = 4;
        profile["selectedChar"] = c.character;
        profile["fruitLevel"] = 1;
        MyUserInfo::Inst()->updateFromMyInfo(profile);
        // The lookup returns an item for the unknown id as well. Its power goes into the same
        // damage sum below, so one expectation serves both cases.
        const ShopCharacterItem& item = InfoManager::Inst()->getCharacterItemById(c.character);
        GameScene* game = GameScene::create();
        scene()->addChild(game);
        stepFrames(1);
        auto* layer = dynamic_cast<gamelayer*>(game->getFieldRoot());
        ASSERT_NE(layer, nullptr);
        eng::Node* depth = layer->getMemberNode(layout_contract::game::mGameCharDepth);
        ASSERT_NE(depth, nullptr);
        // An ASSERT, because front() below must not be called on an empty list.
        ASSERT_EQ(depth->getChildren().size(), c.nodes);
        if (c.nodes) {
            EXPECT_STREQ(depth->getChildren().front()->className(), "GameCharManager");
        }
        EXPECT_EQ(layer->damagePerFruit(), LevelTable::Inst()->getDamage(1) + item.power);
        EXPECT_TRUE(stepUntil([&] { return layer->isInputEnabled(); }, 300)) << "the game starts either way";
        game->removeFromParent();
        stepFrames(1);
    }
}

TEST_F(GameFlow, AScoreAtTheBestIsOfferedMagicTimeOnce) {
    gamelayer* layer = enterWithCountdown(1000);
    ASSERT_NE(layer, nullptr);
    stepFrames(160);
    ASSERT_TRUE(layer->isInputEnabled());
    // Tops the score up to exactly 1000 whatever play has earned so far: with 20 on the bar it
    // adds 980. A tie with the best is enough for the offer.
    layer->mainTop()->addScore(1000 - layer->mainTop()->getScore());
    runToLastShot(layer);
    fire(layer);
    ASSERT_TRUE(stepUntil([&] { return layer->openPopup() != nullptr; }, 900));
    EXPECT_FALSE(layer->isEnded());
    // The offer is used up as soon as it is shown, not when it is paid for. This is why the second
    // time-over below ends the game without asking.
    EXPECT_FALSE(layer->isMagicTimeAvailable());
    EXPECT_EQ(layer->offeredScore(), 1000);

    // Too few jewels: the message box, then the offer again.
    layer->onDlgMagicTime(1);
    ASSERT_NE(messageBox(gamelayer::kNoJewelsTag), nullptr);
    // Closing the message box brings the offer back instead of ending the game, so the player can
    // still buy or decline.
    layer->onKwGameMsgBoxResult(gamelayer::kNoJewelsTag, 0);
    ASSERT_NE(layer->openPopup(), nullptr);
    EXPECT_FALSE(layer->isEnded());

    Json::Value rich;
    rich["diamond"] = 50;
    MyUserInfo::Inst()->updateFromMyInfo(rich);
    layer->onDlgMagicTime(1);
    // Buying only sends the request. The clock and the queue are looked at after the response has
    // been dispatched, since magic time starts with the server's answer.
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "updateDiamondByShop");
    Json::Value paid;
    paid["diamond"] = 50 - layer->magicTimePrice();
    ServerRequest::Inst()->dispatchResponse("updateDiamondByShop", true, 1, paid);

    // Ten more seconds after a new 3-2-1.
    EXPECT_FALSE(layer->isTimeOver());
    EXPECT_FALSE(layer->isLastShotMode());
    EXPECT_FALSE(layer->effectNode("LastShot")->isVisible());
    // Checks the time left, not the two clock values, so it holds whether the play time is raised
    // or the elapsed time is set back.
    EXPECT_FLOAT_EQ(layer->clock().playTime() - layer->clock().elapsed(), 10.0f);
    EXPECT_NE(layer->bubbleQueue()->current(), nullptr);
    stepFrames(155);
    ASSERT_TRUE(layer->isInputEnabled());
    EXPECT_TRUE(layer->isShotPossible());

    // The second time-over goes straight to the results.
    runToLastShot(layer);
    fire(layer);
    ASSERT_TRUE(stepUntil([&] { return layer->isEnded(); }, 900));
    EXPECT_TRUE(layer->isResultSent());
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), "resultGame");
}

// The phase a game answers at each step of a game that is offered magic time, takes it and ends.
TEST_F(GameFlow, TheGameAnswersItsPhaseFromTheCountdownToTheResults) {
    gamelayer* layer = enterWithCountdown(1000);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->phase(), GamePhase::Countdown);
    ASSERT_TRUE(stepUntil([&] { return layer->isInputEnabled(); }, 300));
    EXPECT_EQ(layer->phase(), GamePhase::Play);
    layer->setFeverMode(true);
    EXPECT_EQ(layer->phase(), GamePhase::Fever);
    layer->setFeverMode(false);
    layer->mainTop()->addScore(1000 - layer->mainTop()->getScore());

    ASSERT_TRUE(stepUntil([&] { return settled(layer); }, 600));
    const float left = layer->clock().playTime() - layer->clock().elapsed();
    stepFrames(static_cast<int>(left / 0.25f) + 2, 0.25f);
    EXPECT_EQ(layer->phase(), GamePhase::TimeOver);
    layer->setFeverMode(true);
    EXPECT_EQ(layer->phase(), GamePhase::TimeOver) << "after time-over the clock alone tells the phase";
    layer->setFeverMode(false);
    ASSERT_TRUE(stepUntil([&] { return layer->isLastShotMode(); }, 200));
    EXPECT_EQ(layer->phase(), GamePhase::LastShot);
    fire(layer);
    EXPECT_EQ(layer->phase(), GamePhase::LastShotFired);
    ASSERT_TRUE(stepUntil([&] { return layer->openPopup() != nullptr; }, 900));
    EXPECT_EQ(layer->phase(), GamePhase::MagicTimeOffer);

    Json::Value rich;
    rich["diamond"] = 50;
    MyUserInfo::Inst()->updateFromMyInfo(rich);
    layer->onDlgMagicTime(DlgMessageBox::kResultOk);
    Json::Value paid;
    paid["diamond"] = 50 - layer->magicTimePrice();
    ServerRequest::Inst()->dispatchResponse("updateDiamondByShop", true, 1, paid);
    EXPECT_EQ(layer->phase(), GamePhase::Countdown) << "magic time starts with a new 3-2-1";
    ASSERT_TRUE(stepUntil([&] { return layer->isInputEnabled(); }, 300));
    EXPECT_EQ(layer->phase(), GamePhase::Play);

    runToLastShot(layer);
    fire(layer);
    ASSERT_TRUE(stepUntil([&] { return layer->isEnded(); }, 900));
    EXPECT_EQ(layer->phase(), GamePhase::Results);
}

TEST_F(GameFlow, DecliningMagicTimeSendsTheResult) {
    gamelayer* layer = enterWithCountdown(1000);
    stepFrames(160);
    // 950 is below the best of 1000 and must still bring the offer, so coming close is enough.
    layer->mainTop()->addScore(950 - layer->mainTop()->getScore());
    runToLastShot(layer);
    fire(layer);
    ASSERT_TRUE(stepUntil([&] { return layer->openPopup() != nullptr; }, 900));
    layer->openPopup()->sendMessageToHandler(DlgMessageBox::kResultClose);
    // No frame is stepped after closing the offer: declining ends the game and sends the result
    // within the same call.
    EXPECT_TRUE(layer->isEnded());
    EXPECT_TRUE(layer->isResultSent());
}

// The back key at each phase: the pause popup while the time runs, and a game that carries on unchanged
// once it is closed.
TEST_F(GameFlow, PausingAtEachPhaseLeavesAConsistentGame) {
    enum Phase { Countdown, Playing, Flight, PopWaves, TimeOver, LastShot };
    for (Phase phase : {Countdown, Playing, Flight, PopWaves, TimeOver, LastShot}) {
        SCOPED_TRACE(phase);
        gamelayer* layer = enterWithCountdown();
        ASSERT_NE(layer, nullptr);
        if (phase != Countdown) stepFrames(160);
        if (phase == Flight) {
            fire(layer);
            // A few frames are enough for the bubble to be under way but not yet landed, which the
            // next line makes sure of.
            stepFrames(3);
            ASSERT_NE(layer->flight().flying(), nullptr);
        }
        if (phase == PopWaves) {
            // Aim at whatever pops: step through aims until a shot leaves a shot record behind.
            for (int x = 40; x <= 600 && layer->shotRecords()->empty(); x += 40) {
                // Each new aim waits until the last shot is fully worked off, because a touch
                // fires only when a bubble is ready. The aims run from 40 to 600 in steps of 40,
                // so there are at most 15 shots.
                ASSERT_TRUE(stepUntil([&] { return settled(layer); }, 900));
                fire(layer, {static_cast<float>(x), 700});
                stepUntil([&] { return !layer->flight().flying(); }, 300);
            }
        }
        if (phase == TimeOver) {
            ASSERT_TRUE(stepUntil([&] { return settled(layer); }, 900));
            // Steps the full play time although some has already passed, so it surely runs over
            // the end. It stops there without waiting for the last shot, unlike runToLastShot, to
            // catch the phase in between.
            stepFrames(static_cast<int>(layer->clock().playTime() / 0.25f) + 2, 0.25f);
            ASSERT_TRUE(layer->isTimeOver());
        }
        if (phase == LastShot) runToLastShot(layer);

        // These three values are taken just before the back key and compared after it, so any
        // change must come from the pause.
        const float elapsed = layer->clock().elapsed();
        const bool input = layer->isInputEnabled();
        GameBubbleManager* flying = layer->flight().flying();
        // The layer's own back-key answer: an earlier phase's result may still fail over the network and
        // open its boxes, which would then own the device key.
        layer->onBackBtnClicked();
        // Once the time is over the back key must neither pause the game nor stop the director. In
        // the four phases before that it does both.
        const bool pauses = phase != TimeOver && phase != LastShot;
        EXPECT_EQ(GlobalVars::isGamePause, pauses);
        EXPECT_EQ(director().isPaused(), pauses);
        if (pauses) {
            ASSERT_NE(layer->openPopup(), nullptr);
            stepFrames(30);
            EXPECT_FLOAT_EQ(layer->clock().elapsed(), elapsed) << "the clock stands while paused";
            EXPECT_EQ(layer->flight().flying(), flying);
            // Closing the popup means play on; the OK result leaves the game instead.
            layer->openPopup()->sendMessageToHandler(DlgMessageBox::kResultClose);
            EXPECT_FALSE(GlobalVars::isGamePause);
            EXPECT_FALSE(director().isPaused());
            EXPECT_EQ(layer->isInputEnabled(), input);
        }
        // The game plays on to its end from here.
        if (!layer->isLastShotMode()) runToLastShot(layer);
        fire(layer);
        ASSERT_TRUE(stepUntil([&] { return layer->isEnded(); }, 900));
        EXPECT_TRUE(layer->isResultSent());
        layer->getParent()->removeFromParent();
        stepFrames(1);
        // The phases share one test, so SetUp does not run between them. The globals are cleared
        // here to keep one round from changing the next.
        GlobalVars::clearAll();
    }
}

TEST_F(GameFlow, TheDeviceBackKeyPausesAndThePopupThenOwnsIt) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    // The raw pointer is kept to read the recorded calls after ownership has gone to the engine.
    // The engine in use before is held in previous and put back later.
    auto* audio = new eng::NullAudioEngine;
    std::unique_ptr<eng::AudioEngine> previous =
        eng::AudioEngine::setInstance(std::unique_ptr<eng::AudioEngine>(audio));
    auto count = [audio](const std::string& op) {
        return std::count_if(audio->calls().begin(), audio->calls().end(),
                             [&op](const eng::NullAudioEngine::Call& c) { return c.op == op; });
    };
    layer->keyBackClicked();
    ASSERT_NE(layer->openPopup(), nullptr);
    EXPECT_TRUE(GlobalVars::isGamePause);
    EXPECT_EQ(count("pauseAllEffects"), 1) << "effects pause with the game";
    layer->keyBackClicked();  // closes the pause popup: play goes on
    EXPECT_EQ(count("resumeAllEffects"), 1);
    // Putting the old engine back destroys the recording one, so both counts have to be read
    // before this line.
    eng::AudioEngine::setInstance(std::move(previous));
    EXPECT_FALSE(GlobalVars::isGamePause);
    EXPECT_FALSE(director().isPaused());
    EXPECT_TRUE(layer->isInputEnabled());
}

TEST_F(GameFlow, APausedGameStaysPausedThroughTheBackgroundUntilThePopupIsAnswered) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    stepFrames(30);
    GameApplication* app = GameApplication::createShared();
    layer->gamePause();
    ASSERT_NE(layer->openPopup(), nullptr);
    const float elapsed = layer->clock().elapsed();
    // The pause outlasts the trip to the background: returning restarts neither the director nor
    // the loop. Only the popup's answer does, and the clock moves again after it.
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(GlobalVars::isGamePause);
    EXPECT_TRUE(director().isPaused());
    EXPECT_FALSE(director().isAnimating()) << "coming back leaves the loop to the pause popup";
    stepFrames(30);
    EXPECT_FLOAT_EQ(layer->clock().elapsed(), elapsed);
    ASSERT_NE(layer->openPopup(), nullptr) << "the popup still waits for its answer";

    layer->openPopup()->sendMessageToHandler(DlgMessageBox::kResultClose);
    EXPECT_FALSE(GlobalVars::isGamePause);
    EXPECT_FALSE(director().isPaused());
    EXPECT_TRUE(director().isAnimating()) << "answering restarts the loop";
    stepFrames(30);
    EXPECT_GT(layer->clock().elapsed(), elapsed);
}

TEST_F(GameFlow, LeavingThroughThePausePopupSendsNothing) {
    gamelayer* layer = enterGame();
    ASSERT_NE(layer, nullptr);
    // Copied before the pause, so that a request sent on leaving would show up as a different name
    // in the last check.
    const std::string lastSent = ServerRequest::Inst()->getLastRequestPt();
    layer->gamePause();
    ASSERT_NE(layer->openPopup(), nullptr);
    layer->openPopup()->sendMessageToHandler(DlgMessageBox::kResultOk);
    EXPECT_FALSE(director().isPaused());
    EXPECT_FALSE(layer->isInputEnabled());
    EXPECT_FALSE(layer->isResultSent());
    EXPECT_EQ(ServerRequest::Inst()->getLastRequestPt(), lastSent);
}

}  // namespace
