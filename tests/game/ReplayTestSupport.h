// Recorded games for the replay tests: a game played on the stage by a plain bot (a shot at the next of a
// few fixed aims whenever one is possible, or an arrow key held and Confirm, the creature ball now and
// then), with the pause popup, the background, magic time or the friendship choice where a case asks for
// them, and the same game played again from its replay. Both runs note the state hash of every game frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/Scenes.h"
#include "Classes/game/GameReplayPlayer.h"
#include "Classes/game/GameStateHash.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "protocol/GameReplay.h"
#include "tests/game/GameFieldTestSupport.h"
#include "tests/support/TestSupport.h"

namespace replay_testing {

/// One game of the table: who plays it and what happens in it.
struct GameCase {
    explicit GameCase(const char* caseName = "") : name(caseName) {}
    const char* name;
    int tutorialStep = 4;            // 0: the guided first game
    std::vector<std::string> items;  // checked at the ready popup
    bool bonusStage = false;
    int topScore = 0;  // a best score just above the game's: magic time is offered
    bool acceptMagicTime = false;
    int pauseAtFrame = -1;       // the pause popup opens there and is answered "go on" 90 steps later
    int backgroundAtFrame = -1;  // the application goes to the background there for 30 steps
    int maxFrames = 12000;       // a game that does not end by then (the guided one) stops there
    bool keys = false;           // aimed with held arrow keys and fired with Confirm instead of touches
    Json::Value account;         // the profile ("myInfo") the player starts from; empty: a new one
};

/// A game and the state hash of each of its frames.
struct PlayedGame {
    protocol::GameReplay replay;
    std::vector<uint32_t> frameHashes;
    bool ended = false;
};

inline DataManager* gameData() {
    return Singleton<DataManager>::instance();
}

inline void touch(gamelayer& layer, void (gamelayer::*phase)(const eng::TouchSet&), eng::Vec2 at) {
    eng::RefPtr<eng::Touch> t = eng::make<eng::Touch>(0, at);
    (layer.*phase)(eng::TouchSet{t.get()});
}

/// A game run to its end: the hash of every game frame, and the game layer (kept, off the stage).
struct GameRun {
    std::vector<uint32_t> hashes;
    eng::RefPtr<gamelayer> layer;
};

/// Steps `step` until the game on `scene` has handed on its results, was left, or `maxFrames` game
/// frames ran; `beforeStep` acts first at each step and `afterStep` may end the run.
inline GameRun runGame(eng::Node* scene, int maxFrames, const std::function<void()>& step,
                       const std::function<void(gamelayer&, int steps)>& beforeStep,
                       const std::function<bool(gamelayer&)>& afterStep = {}) {
    GameScene* game = GameScene::create();
    scene->addChild(game);
    GameRun run;
    run.layer = dynamic_cast<gamelayer*>(game->getFieldRoot());
    gamelayer* layer = run.layer.get();
    for (int steps = 0; layer && steps < maxFrames * 2; ++steps) {
        const GameReplayRecorder& recorder = layer->replayRecorder();
        if (recorder.finished() || !layer->getParent() || recorder.frame() >= maxFrames) break;
        beforeStep(*layer, steps);
        const int frame = recorder.frame();
        step();
        if (recorder.frame() != frame) run.hashes.push_back(gameStateHash(*layer));
        if (afterStep && afterStep(*layer)) break;
    }
    game->removeFromParent();
    eng::Director::instance().resume();
    eng::Director::instance().startAnimation();
    GlobalVars::isGamePause = false;
    return run;
}

/// Plays `c` on `scene` and records it.
inline PlayedGame playCase(const GameCase& c, eng::Node* scene, const std::function<void()>& step) {
    Json::Value profile = c.account.isObject() ? c.account : Json::Value(Json::objectValue);
    profile["gameTutorialFinished"] = c.tutorialStep;
    MyUserInfo::Inst()->updateFromMyInfo(profile);
    MyUserInfo::Inst()->topScore = c.topScore;
    for (const std::string& item : c.items) gameData()->addCheckedItem(item, eng::Value());
    if (c.bonusStage) gameData()->setBonusStage();
    GlobalVars::isGamePause = false;

    const eng::Vec2 aims[] = {{320, 700}, {120, 520}, {520, 520}, {40, 300}, {600, 300}, {250, 800}};
    int shots = 0, settled = 0, pausedAt = -1, backgroundAt = -1, keyHeldAt = -1;
    eng::Key heldKey = eng::Key::Left;
    bool magicAnswered = false;
    PlayedGame played;
    GameRun run = runGame(scene, c.maxFrames, step, [&](gamelayer& g, int steps) {
        const int frame = g.replayRecorder().frame();
        if (c.pauseAtFrame >= 0 && frame == c.pauseAtFrame && pausedAt < 0 && g.isInputEnabled()) {
            g.gamePause();
            pausedAt = steps;
        }
        if (pausedAt >= 0 && steps == pausedAt + 90)
            if (DlgMessageBox* popup = g.openPopup())
                popup->sendMessageToHandler(DlgMessageBox::kResultClose);
        if (c.backgroundAtFrame >= 0 && frame == c.backgroundAtFrame && backgroundAt < 0) {
            eng::Director::instance().stopAnimation();
            g.recordApplicationState(true);
            backgroundAt = steps;
        }
        if (backgroundAt >= 0 && steps == backgroundAt + 30) {
            g.recordApplicationState(false);
            eng::Director::instance().startAnimation();
        }
        if (g.offeredScore() > 0 && !magicAnswered && g.openPopup()) {
            magicAnswered = true;
            if (c.acceptMagicTime) {
                // As the server's answer to the jewel charge starts it.
                DlgMessageBox* popup = g.openPopup();
                popup->setHandler({});
                popup->sendMessageToHandler(DlgMessageBox::kResultClose);
                g.magicTimeStart();
            } else {
                g.openPopup()->sendMessageToHandler(DlgMessageBox::kResultClose);
            }
            return;
        }
        if (steps % 400 == 399) g.onBtnCreatureBallFire(nullptr);
        if (keyHeldAt >= 0 && steps >= keyHeldAt + 12 + 5 * (shots % 4)) {
            // Held for a while (the turn speeds up), let go, fired.
            g.keyUp(heldKey, eng::kKeyboardDevice);
            g.keyDown(eng::Key::Confirm, eng::kKeyboardDevice);
            g.keyUp(eng::Key::Confirm, eng::kKeyboardDevice);
            keyHeldAt = -1;
            return;
        }
        settled = g.isShotPossible() ? settled + 1 : 0;
        if (settled >= 6 && c.keys) {
            if (keyHeldAt < 0) {
                heldKey = shots++ % 2 == 0 ? eng::Key::Left : eng::Key::Right;
                g.keyDown(heldKey, eng::kKeyboardDevice);
                keyHeldAt = steps;
            }
            settled = 0;
        } else if (settled >= 6) {
            const eng::Vec2 at = aims[shots++ % 6];
            touch(g, &gamelayer::onTouchesBegan, at);
            touch(g, &gamelayer::onTouchesMoved, at + eng::Vec2(7, 0));
            touch(g, &gamelayer::onTouchesEnded, at + eng::Vec2(7, 0));
            settled = 0;
        }
    });
    played.frameHashes = run.hashes;
    if (run.layer) {
        played.replay = run.layer->replayRecorder().replay();
        played.ended = played.replay.ended;
    }
    return played;
}

/// Plays `replay` again on `scene`; answers the hash of every game frame and the check against it.
inline std::vector<uint32_t> replayGame(const protocol::GameReplay& replay, eng::Node* scene,
                                        const std::function<void()>& step, GameReplayPlayer::Check* check) {
    GameReplayPlayer player(replay);
    std::string why;
    if (!player.prepare(&why)) {
        if (check) check->why = why;
        return {};
    }
    GameRun run = runGame(
        scene, replay.ended ? replay.frames + 600 : replay.frames, step,
        [&](gamelayer& g, int) { player.beforeFrame(g); },
        [&](gamelayer& g) { return player.afterFrame(&g); });
    if (check) *check = player.check(run.layer.get());
    return run.hashes;
}

/// A game stage on the shipped game data, its catalogues and level table; the game's own requests go
/// where nothing listens, so they fail at once.
class ReplayStage : public game_testing::GameLayerStage {
  protected:
    void SetUp() override {
        GameLayerStage::SetUp();
        GlobalVars::clearAll();
        ServerRequest::Inst()->setServerUrl("http://127.0.0.1:9");
        const std::string document =
            testing_support::readFile(game_testing::resourcesDir() + "/gamedata/gamedata.json");
        ASSERT_TRUE(gameData()->makeGameDataFromJSon(document));
        InfoManager::Inst()->buildAllFromGameData();
        LevelTable::Inst()->loadTable(gameData()->getLevel());
    }
    void TearDown() override {
        if (director().isPaused()) director().resume();
        GlobalVars::clearAll();
        DataManager::clearAll();
        InfoManager::clearAll();
        LevelTable::Inst()->loadTable(eng::Value());
        GameLayerStage::TearDown();
    }
};

}  // namespace replay_testing
