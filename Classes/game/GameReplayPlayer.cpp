#include "Classes/game/GameReplayPlayer.h"

#include <algorithm>

#include "Classes/data/DataManager.h"
#include "Classes/data/UserInfo.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GamePractice.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/game/GameReplayRecorder.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/base/Value.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace {

using protocol::ReplayInput;

// Frames a playback may run past its recording before it counts as diverged.
constexpr int kOverrunFrames = 600;
// Steps without a game frame (paused, in the background) before a playback counts as stuck.
constexpr int kStallSteps = 600;

DataManager* data() {
    return Singleton<DataManager>::instance();
}

// The popup the input answers, taken away as its own button would: the handler gets the answer.
void answerPopup(gamelayer& layer, int result, const std::function<void()>& withoutPopup) {
    if (DlgMessageBox* popup = layer.openPopup())
        popup->sendMessageToHandler(result);
    else
        withoutPopup();
}

// {"items": {id: {"lev": level}}}, as the profile carries creatures.
Json::Value creatureLevels(const std::vector<protocol::ReplayCreature>& creatures) {
    Json::Value c(Json::objectValue);
    for (const protocol::ReplayCreature& creature : creatures)
        c["items"][creature.id]["lev"] = creature.level;
    return c;
}

void closePopup(gamelayer& layer) {
    if (DlgMessageBox* popup = layer.openPopup()) {
        popup->setHandler({});
        popup->sendMessageToHandler(DlgMessageBox::kResultClose);
    }
}

}  // namespace

GameReplayPlayer::GameReplayPlayer(const protocol::GameReplay& replay) : replay_(replay) {}

GameReplayPlayer::~GameReplayPlayer() {
    if (GameReplayRecorder::playback() == &replay_) GameReplayRecorder::setPlayback(nullptr);
    if (replay_.loadout.practice != 0) game_practice::end();
}

bool GameReplayPlayer::prepare(std::string* why) {
    if (data()->gameDataVersion() != replay_.gameDataVersion) {
        if (why)
            *why = "the replay was played on another game data version (" + replay_.gameDataVersion + ")";
        return false;
    }
    const protocol::ReplayLoadout& l = replay_.loadout;
    MyUserInfo* me = MyUserInfo::Inst();
    me->gameTutorialStep = l.tutorialStep;
    me->selectedChar = l.character;
    me->fruitLevel = l.fruitLevel;
    me->exp = static_cast<int>(l.exp);
    me->topScore = static_cast<int>(l.topScore);
    me->topFloor = static_cast<int>(l.topFloor);
    // A creature's damage follows from its kind and level in the catalogue, never from the replay's word.
    me->creatures.clear();
    me->creatureOrder.clear();
    me->updateCreatureInfo(creatureLevels(l.creatures));
    for (size_t i = 0; i < l.creatures.size(); ++i) {
        const std::string slot = "slot" + std::to_string(i + 1);
        me->creatureOrder[slot] = CreatureOrderInfo{slot, l.creatures[i].id};
    }
    data()->clearCheckedItems();
    for (const std::string& item : l.items) data()->addCheckedItem(item, eng::Value());
    if (l.bonusStage) data()->setBonusStage();
    // A practice plays back as practice: no magic time, and without a clock when it had none.
    if (l.practice != 0)
        game_practice::begin({l.practice == 2, false});
    else
        game_practice::end();
    GlobalVars::isGamePause = false;
    GameReplayRecorder::setPlayback(&replay_);
    return true;
}

void GameReplayPlayer::beforeFrame(gamelayer& layer) {
    const int frame = layer.replayRecorder().frame();
    while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame)
        apply(layer, replay_.events[next_++]);
}

void GameReplayPlayer::apply(gamelayer& layer, const protocol::ReplayEvent& e) {
    eng::RefPtr<eng::Touch> touch = eng::make<eng::Touch>(0, eng::Vec2(e.x, e.y));
    const eng::TouchSet touches{touch.get()};
    eng::Director& director = eng::Director::instance();
    switch (e.kind) {
        case ReplayInput::TouchBegan:
            layer.onTouchesBegan(touches);
            break;
        case ReplayInput::TouchMoved:
            layer.onTouchesMoved(touches);
            break;
        case ReplayInput::TouchEnded:
            layer.onTouchesEnded(touches);
            break;
        case ReplayInput::TouchCancelled:
            layer.onTouchesCancelled(touches);
            break;
        case ReplayInput::KeyAimBegan:
        case ReplayInput::KeyAimMoved:
        case ReplayInput::KeyAimEnded:
            layer.keyPointer(e.kind, eng::Vec2(e.x, e.y));
            break;
        case ReplayInput::OneButtonFire:
            layer.oneButtonFireAt(eng::Vec2(e.x, e.y));
            break;
        case ReplayInput::CreatureBall:
            layer.onBtnCreatureBallFire(nullptr);
            break;
        case ReplayInput::Pause:
            layer.gamePause();
            break;
        case ReplayInput::Resume: {
            const bool left = e.arg == GameReplayRecorder::kLeftGame;
            const int result = left ? DlgMessageBox::kResultOk : DlgMessageBox::kResultClose;
            answerPopup(layer, result, [&] { layer.onDlgPauseMsg(result); });
            if (left) left_ = true;
            break;
        }
        case ReplayInput::Background:
            director.stopAnimation();
            layer.recordApplicationState(true);
            break;
        case ReplayInput::Foreground:
            layer.recordApplicationState(false);
            director.startAnimation();
            break;
        case ReplayInput::MagicTime:
            if (e.arg == GameReplayRecorder::kMagicTimeStarted) {
                // The jewels were paid when it was played: the ten seconds start as the server's answer did.
                closePopup(layer);
                layer.magicTimeStart();
            } else {
                answerPopup(layer, DlgMessageBox::kResultClose,
                            [&] { layer.onDlgMagicTime(DlgMessageBox::kResultClose); });
            }
            break;
        case ReplayInput::FriendCreature: {
            closePopup(layer);
            CreatureInfo info;
            if (!e.creature.id.empty()) {
                AppUserInfo lender;
                lender.updateCreatureInfo(creatureLevels({e.creature}));
                info = lender.getCreatureInfoById(e.creature.id);
            }
            layer.startWithFriendCreature(info);
            break;
        }
    }
}

bool GameReplayPlayer::afterFrame(const gamelayer* layer) {
    if (!layer || !layer->getParent()) return true;
    const GameReplayRecorder& recorder = layer->replayRecorder();
    const std::vector<uint32_t>& hashes = recorder.replay().hashes;
    for (; hashesChecked_ < hashes.size(); ++hashesChecked_) {
        const bool differs = hashesChecked_ >= replay_.hashes.size() ||
                             hashes[hashesChecked_] != replay_.hashes[hashesChecked_];
        if (differs && divergedFrame_ < 0)
            divergedFrame_ = static_cast<int>(hashesChecked_ + 1) * protocol::kReplayHashEvery;
    }
    if (recorder.finished() || left_) return true;
    if (recorder.frame() > replay_.frames + kOverrunFrames) return true;
    stalledSteps_ = recorder.frame() == lastFrame_ ? stalledSteps_ + 1 : 0;
    lastFrame_ = recorder.frame();
    return stalledSteps_ > kStallSteps;
}

GameReplayPlayer::Check GameReplayPlayer::check(const gamelayer* layer) const {
    Check c;
    c.divergedFrame = divergedFrame_;
    if (!layer) {
        c.why = "the game never started";
        return c;
    }
    const protocol::GameReplay& again = layer->replayRecorder().replay();
    c.figures = again.figures;
    c.frames = again.frames;
    if (!replay_.ended) {
        c.why = "the recorded game was left before its results";
    } else if (!again.ended) {
        c.why = "the game did not reach its results";
    } else if (again.figures != replay_.figures) {
        c.why = "the figures differ from the recorded ones";
    } else if (again.frames != replay_.frames) {
        c.why = "the game ended at another frame";
    } else if (divergedFrame_ >= 0 || again.hashes.size() != replay_.hashes.size()) {
        c.why = "the game state differs from the recording";
    } else if (next_ != replay_.events.size()) {
        c.why = "inputs were left over";
    }
    if (!c.why.empty() && c.divergedFrame < 0 && again.frames != replay_.frames)
        c.divergedFrame = std::min(again.frames, replay_.frames);
    c.matches = c.why.empty();
    return c;
}
