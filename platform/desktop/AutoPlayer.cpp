#include "platform/desktop/AutoPlayer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/lobby/PopupArticle.h"
#include "Classes/game/BubbleTrajectory.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameTutorial.h"
#include "Classes/game/gamelayer.h"
#include "Classes/lobby/PopupGameReady.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/lobby/TutorialMainLayer.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/StageQueries.h"
#include "protocol/GF.h"

namespace host {
namespace {

constexpr const char* kTag = "AutoPlayer";
constexpr int kAimCount = 90;
constexpr int kTouchId = 78;
/// How far a shot's finger drags onto its aim, in points.
constexpr float kShotDrag = 40.0f;
/// How far from the hand's fingertip the button it points at may lie, in points.
constexpr float kHandReach = 120.0f;
constexpr float kAnyReach = 2000.0f;
/// The tutorial pages turn by themselves; the bot reads them all before it moves on.
constexpr float kTutorialPagesSeconds = 4.5f;
/// What closes a popup without taking its offer, in the order the bot tries them.
constexpr const char* kDeclineSelectors[] = {"onBtnClose", "onBtnTopClose", "onBtnOk"};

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

AutoPlayer::AutoPlayer() {
    ServerRequest::Inst()->addHandler(this);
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

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool AutoPlayer::beforeFrame() {
    if (done_) return false;
    if (!backoff_.mayTry(steadySeconds())) {
        // Waiting out a failure: the game runs on, the bot does nothing, and a headless frame takes its
        // real interval rather than microseconds.
        idleFrames_ = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        return true;
    }
    if (!touches_.empty()) {
        // One touch event a frame, as a finger gives them.
        const Touch t = touches_.front();
        touches_.pop_front();
        eng::Director::instance().queueInput([t] {
            eng::TouchDispatcher& d = eng::Director::instance().touchDispatcher();
            if (t.phase == Touch::Began) d.touchBegan(kTouchId, t.at);
            if (t.phase == Touch::Moved) d.touchMoved(kTouchId, t.at);
            if (t.phase == Touch::Ended) d.touchEnded(kTouchId, t.at);
        });
        return true;
    }
    eng::Node* front = stage::topmost();
    if (front != lastTopmost_) {
        lastTopmost_ = front;
        quietFrames_ = 0;
        idleFrames_ = 0;
    } else {
        ++quietFrames_;
    }
    if (++idleFrames_ > kStuckFrames) {
        stop(1, std::string("nothing moved on ") + (front ? front->className() : "an empty stage"));
        return false;
    }
    auto* layer = dynamic_cast<gamelayer*>(stage::find("gamelayer", false));
    if (layer != game_) {
        game_ = layer;
        if (layer) {
            // A game started once the guided visits are over is the session's last.
            finalGame_ =
                !layer->isTutorialGame() && MyUserInfo::Inst()->getGameTutorialStep() >= kTutorialDone;
            shots_ = 0;
            resultTries_ = 0;
        }
    }
    if (!stage::settled()) return true;
    if (game_ && front == eng::Director::instance().getRunningScene()) {
        playGame(*game_);
        return true;
    }
    if (quietFrames_ >= kLookFrames) walkMenus();
    return !done_;
}

void AutoPlayer::playGame(gamelayer& layer) {
    if (layer.isEnded()) return;
    idleFrames_ = 0;
    // A full creature ball is sent at once (before time-over, while the time counts).
    // In the guided game the ball waits for the hand that points at it.
    if (layer.creatureStrike().isReady() && !layer.isTimeOver() && layer.tutorial().allowsCreatureBall()) {
        if (++settledFrames_ < kShotPause) return;
        settledFrames_ = 0;
        press(eng::Director::instance().getRunningScene(), "onBtnCreatureBallFire");
        return;
    }
    if (!layer.isShotPossible()) {
        settledFrames_ = 0;
        return;
    }
    if (++settledFrames_ < kShotPause) return;
    settledFrames_ = 0;
    eng::Vec2 aim;
    if (!chooseAim(layer, aim) || !layer.getBubbleLayer()) return;
    // The finger goes down short of the aim and drags onto it: a drag is also what the guided game
    // waits for before it lets the player aim.
    const eng::Vec2 to = layer.getBubbleLayer()->convertToWorldSpace(aim);
    const eng::Vec2 from = to + eng::Vec2(0, -kShotDrag);
    touches_ = {
        {Touch::Began, from}, {Touch::Moved, (from + to) * 0.5f}, {Touch::Moved, to}, {Touch::Ended, to}};
    ++shots_;
}

bool AutoPlayer::walkMenus() {
    eng::Node* front = stage::topmost();
    if (auto* result = dynamic_cast<PopupGameResult*>(front)) {
        if (!result->areButtonsLive()) return false;
        if (finalGame_) {
            if (quietFrames_ >= kResultLookFrames) stop(0, "");
            return true;
        }
        // Its hand only explains the souls; the way on is the lobby.
        return press(result, "onBtnMoveLobby");
    }
    eng::Vec2 tip;
    if (stage::tutorialHandTip(tip)) {
        // The hand points at a button, or beside it: the bot presses the closest one it can reach.
        eng::Node* target = stage::pressableNear(front, tip, kHandReach);
        ENG_LOGI(kTag, "follows the hand on %s", front->className());
        tap(target ? stage::centreOf(target) : tip);
        return true;
    }
    if (dynamic_cast<DlgMessageBox*>(front)) return answerPopup(front);
    return moveOnFromScreen();
}

bool AutoPlayer::answerPopup(eng::Node* popup) {
    if (dynamic_cast<PopupGameResult*>(popup)) return press(popup, "onBtnMoveLobby");
    if (dynamic_cast<PopupGameReady*>(popup)) return press(popup, "onBtnStart");
    // The terms: a player ticks both boxes, then continues.
    if (auto* terms = dynamic_cast<PopupArticle*>(popup)) {
        if (!terms->isAgreed(1)) return press(popup, "onBtnAgree1");
        if (!terms->isAgreed(2)) return press(popup, "onBtnAgree2");
        return press(popup, "onBtnClose");
    }
    // Notices and questions are answered yes; offers and other popups are closed.
    if (dynamic_cast<DlgCommonMsgBox*>(popup) && press(popup, "onBtnOk")) return true;
    for (const char* selector : kDeclineSelectors)
        if (press(popup, selector)) return true;
    // A popup with no way to decline (a reward to collect): its button closest to the middle.
    if (eng::Node* only = stage::pressableNear(popup, stage::centreOf(popup), kAnyReach)) {
        ENG_LOGI(kTag, "takes the only way on from %s", popup->className());
        tap(stage::centreOf(only));
        return true;
    }
    return false;
}

bool AutoPlayer::moveOnFromScreen() {
    eng::Node* scene = eng::Director::instance().getRunningScene();
    if (stage::find("TitleMainLayer", false)) return press(scene, "onBtnGuestLogin");
    if (auto* pages = dynamic_cast<TutorialMainLayer*>(stage::find("TutorialMainLayer", false)))
        return pages->getElapsed() >= kTutorialPagesSeconds && press(scene, "onBtnSkip");
    if (stage::find("LobbyMainLayer", false)) return press(scene, "onBtnReady");
    return false;
}

bool AutoPlayer::press(eng::Node* root, const char* selector) {
    eng::Node* button = stage::pressable(root, selector);
    if (!button) return false;
    ENG_LOGI(kTag, "presses %s on %s", selector, root->className());
    tap(stage::centreOf(button));
    return true;
}

void AutoPlayer::tap(const eng::Vec2& at) {
    touches_ = {{Touch::Began, at}, {Touch::Ended, at}};
    quietFrames_ = 0;
}

void AutoPlayer::stop(int code, const std::string& why) {
    if (!why.empty()) ENG_LOGE(kTag, "%s", why.c_str());
    exitCode_ = code;
    done_ = true;
}

void AutoPlayer::report(gamelayer& layer) {
    const GameResults& r = layer.results();
    std::printf(
        "autoplay: game over after %d shots: score %d (bonus %d), floor %d, gold %d, exp %d, soul %d\n",
        shots_, r.score + r.bonusScore, r.bonusScore, r.floor, r.gold, r.exp, r.soul);
    std::fflush(stdout);
}

void AutoPlayer::onServerResponse(std::string pt, bool succ, int, Json::Value) {
    idleFrames_ = 0;
    if (succ) {
        backoff_.succeeded();
    } else {
        backoff_.failed(steadySeconds());
        if (backoff_.exhausted()) {
            stop(1, "the server failed " + std::to_string(backoff_.failuresInRow()) +
                        " answers in a row (last: " + pt + "); giving up");
            return;
        }
        ENG_LOGW(kTag, "%s failed (%d in a row); the next step waits %.0f s", pt.c_str(),
                 backoff_.failuresInRow(), backoff_.delayAfter(backoff_.failuresInRow()));
    }
    if (pt != GF::PT::resultGame || !game_ || !game_->isResultSent()) return;
    // A refused result brings the game's retry question, which the bot answers yes a few times.
    if (succ)
        report(*game_);
    else if (++resultTries_ >= kMaxResultTries)
        stop(1, "the server did not accept the result");
}

}  // namespace host
