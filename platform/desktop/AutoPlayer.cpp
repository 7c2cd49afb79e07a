#include "platform/desktop/AutoPlayer.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Classes/data/DataManager.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/game/BubbleTrajectory.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameShotRecords.h"
#include "Classes/game/gamelayer.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/base/Log.h"
#include "platform/desktop/Automation.h"

namespace host {
namespace {

constexpr const char* kTag = "AutoPlayer";
// The last step of the guided visits: the bot's games are timed games, not the first-game tutorial.
constexpr int kTutorialDone = 4;
constexpr int kAimCount = 90;

// A guest first start up to the tutorial pages; the bot takes it from there.
constexpr const char* kFirstStart =
    "wait_layer TitleMainLayer\n"
    "wait_layer mBtnGuestLogin 900\n"
    "tap mBtnGuestLogin\n"
    "wait_layer TutorialMainLayer 900\n";

/// Field bubbles of `type` connected to `at` (a resting point of the shot), the shot itself counted.
int groupAt(const GameBubbleField& field, const eng::Vec2& at, int type) {
    const float reach = field.geometry().bubbleSize * 1.15f;
    std::vector<const GameBubbleManager*> open, seen;
    auto visit = [&](const eng::Vec2& from) {
        for (const GameBubbleManager* b : field.field()) {
            if (b->getType() != type || b->getPosition().distance(from) > reach) continue;
            bool known = false;
            for (const GameBubbleManager* s : seen) known = known || s == b;
            if (!known) seen.push_back(b), open.push_back(b);
        }
    };
    visit(at);
    while (!open.empty()) {
        const GameBubbleManager* b = open.back();
        open.pop_back();
        visit(b->getPosition());
    }
    return static_cast<int>(seen.size()) + 1;
}

}  // namespace

AutoPlayer::AutoPlayer(bool navigate) {
    ServerRequest::Inst()->addHandler(this);
    if (!navigate) return;
    navigation_ = std::make_unique<Automation>();
    std::string error;
    if (!navigation_->loadText(kFirstStart, "autoplay", error)) {
        ENG_LOGE(kTag, "%s", error.c_str());
        navigation_.reset();
    }
}

AutoPlayer::~AutoPlayer() {
    ServerRequest::Inst()->deleteHandler(this);
}

bool AutoPlayer::chooseAim(gamelayer& layer, eng::Vec2& aim, int* groupSize) {
    GameBubbleField* field = layer.bubbleField();
    GameBubbleManager* current = layer.bubbleQueue() ? layer.bubbleQueue()->current() : nullptr;
    if (!field || !current) return false;
    BubbleTrajectory trajectory(*field);
    const eng::Vec2 start = layer.shooterPoint();
    const float radius = 400;
    int bestGroup = -1, bestBounces = 0;
    float bestHeight = 0;
    for (int i = 0; i < kAimCount; ++i) {
        // A fan from 8 to 172 degrees around the shooter.
        const float angle = (8.0f + 164.0f * i / (kAimCount - 1)) * 3.14159265f / 180.0f;
        const eng::Vec2 target(start.x + radius * std::cos(angle), start.y + radius * std::sin(angle));
        if (target.y < field->geometry().shotTouchLine || !trajectory.make(start, target)) continue;
        const eng::Vec2 rest = trajectory.path().back();
        const int group = groupAt(*field, rest, current->getType());
        const int bounces = trajectory.bounceCount();
        const bool better = group > bestGroup || (group == bestGroup && bounces < bestBounces) ||
                            (group == bestGroup && bounces == bestBounces && rest.y > bestHeight);
        if (!better) continue;
        bestGroup = group, bestBounces = bounces, bestHeight = rest.y;
        aim = target;
    }
    if (groupSize) *groupSize = bestGroup;
    return bestGroup > 0;
}

bool AutoPlayer::beforeFrame() {
    if (done_) return false;
    if (navigation_ && !navigation_->finished()) {
        if (!navigation_->beforeFrame() && navigation_->failed()) {
            ENG_LOGE(kTag, "%s", navigation_->failure().c_str());
            done_ = true;
            return false;
        }
        return true;
    }
    auto* layer = dynamic_cast<gamelayer*>(Automation::findOnStage("gamelayer", false));
    if (layer) {
        lastGame_ = layer;
        playGame(*layer);
    } else if (!requested_ && (Automation::findOnStage("TutorialMainLayer", false) ||
                               Automation::findOnStage("LobbyMainLayer", false))) {
        startGameFromLobby();
    }
    return !done_;
}

void AutoPlayer::afterFrame() {
    if (navigation_ && !navigation_->finished()) navigation_->afterFrame();
}

void AutoPlayer::startGameFromLobby() {
    requested_ = true;
    if (MyUserInfo::Inst()->getGameTutorialStep() == 0) {
        tutorialMarked_ = true;
        ServerRequest::Inst()->reqGameTutorialFinished(kTutorialDone);
    } else {
        ServerRequest::Inst()->reqReadyGame({}, 0, 0);
    }
}

void AutoPlayer::playGame(gamelayer& layer) {
    if (resultAccepted_) {
        followResult(layer);
        return;
    }
    if (layer.isEnded()) return;
    // Magic time is declined: the bot spends no jewels.
    if (DlgMessageBox* popup = layer.openPopup()) {
        if (!layer.isMagicTimeAvailable() && layer.offeredScore() > 0)
            popup->sendMessageToHandler(DlgMessageBox::kResultClose);
        return;
    }
    // A full creature ball is sent at once (before time-over, while the time counts).
    if (layer.creatureStrike().isReady() && !layer.isTimeOver()) layer.onBtnCreatureBallFire(nullptr);
    if (!layer.isShotPossible()) {
        settledFrames_ = 0;
        return;
    }
    if (++settledFrames_ < kShotPause) return;
    settledFrames_ = 0;
    eng::Vec2 aim;
    if (!chooseAim(layer, aim)) return;
    layer.touchBeganAt(aim);
    layer.touchEndedAt(aim);
    ++shots_;
}

void AutoPlayer::followResult(gamelayer& layer) {
    DlgMessageBox* popup = layer.openPopup();
    auto* result = dynamic_cast<PopupGameResult*>(popup);
    if (result && result->areButtonsLive()) {
        if (++popupFrames_ >= kResultLookFrames) {
            exitCode_ = 0;
            done_ = true;
        }
        return;
    }
    if (popup && !result && ++popupFrames_ >= kPopupLookFrames) {
        popupFrames_ = 0;
        popup->sendMessageToHandler(DlgMessageBox::kResultOk);  // the level-up popup
    }
    if (++framesSinceAccepted_ > kResultPopupDeadline) {
        ENG_LOGE(kTag, "the result popup did not come");
        done_ = true;
    }
}

void AutoPlayer::report(gamelayer& layer) {
    const GameResults& r = layer.results();
    std::printf(
        "autoplay: game over after %d shots: score %d (bonus %d), floor %d, gold %d, exp %d, soul %d\n",
        shots_, r.score + r.bonusScore, r.bonusScore, r.floor, r.gold, r.exp, r.soul);
    std::fflush(stdout);
}

void AutoPlayer::onServerResponse(std::string pt, bool succ, int, Json::Value) {
    if (pt == "gameTutorialFinished" && tutorialMarked_) {
        if (succ)
            ServerRequest::Inst()->reqReadyGame({}, 0, 0);
        else
            done_ = true;
    } else if (pt == "readyGame" && requested_) {
        // As the ready popup does: a granted game cuts to the loading screen.
        if (succ)
            ScreenFlow::toLoading();
        else
            done_ = true;
    } else if (pt == "resultGame" && lastGame_ && lastGame_->isResultSent()) {
        if (succ) {
            report(*lastGame_);
            resultAccepted_ = true;
        } else if (++resultTries_ < kMaxResultTries) {
            // The game offers to send again; the bot takes it once the box is up.
            gamelayer* layer = lastGame_;
            layer->scheduleOnce(
                [layer](float) { layer->onKwGameMsgBoxResult(gamelayer::kResultRetryTag, 1); }, 1.0f,
                "autoplay.retry");
        } else {
            ENG_LOGE(kTag, "the server did not accept the result");
            done_ = true;
        }
    }
}

}  // namespace host
