#include "Classes/lobby/PopupGameResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/GamePractice.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/GameMonsterManager.h"
#include "Classes/game/GameReplayStore.h"
#include "Classes/game/GameRewardCelebration.h"
#include "Classes/lobby/InGameEventPlayCount.h"
#include "Classes/lobby/PopupInGameEvent.h"
#include "Classes/lobby/UIMissionBar.h"
#include "Classes/server/MissionManager.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "Classes/lobby/PopupReplayList.h"
#include "bridge/KwGameUtils.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "protocol/GF.h"

namespace L = layout_contract::result;
using node_content::setText;

namespace {
constexpr const char* kCountersKey = "resultCounters";
constexpr const char* kNextFloorKey = "resultNextFloor";
constexpr const char* kSoulsKey = "resultSouls";
constexpr const char* kBestScoreKey = "resultBestScore";
// Soul effects land in a band just above the floor window's centre.
constexpr uint32_t kSoulSpreadX = 456;
constexpr int kSoulHalfSpreadX = 228;
constexpr int kSoulBaseY = 45;
constexpr int kSoulStepY = 5;
constexpr uint32_t kSoulRowsY = 3;

DataManager* data() {
    return Singleton<DataManager>::instance();
}
}  // namespace

PopupGameResult* PopupGameResult::create() {
    return eng::autoreleased(new PopupGameResult());
}

int PopupGameResult::soulEffectCount(int souls) {
    // One effect stands for ten souls, rounded half up: 4 gives 0, 14 gives 1 and 15 gives 2. Zero
    // or negative amounts give none.
    return souls > 0 ? static_cast<int>(souls / 10.0 + 0.5) : 0;
}

void PopupGameResult::onEnter() {
    DlgMessageBox::onEnter();
    processedEvents_.clear();
    if (eng::Node* tutorial = getMemberNode(L::mTutorialNode)) tutorial->setVisible(false);

    DataManager* d = data();
    const int score = d->getResultScore();
    const int bonus = d->getResultBonusScore();
    setText(getMemberNode(L::mLabelBonusScore), Utils::convertToMoney(bonus));
    scoreTarget_ = score;
    totalTarget_ = score + bonus;
    scoreCountAge_ = 0;
    setText(getMemberNode(L::mLabelResultScore), "0");
    setText(getMemberNode(L::mLabelTotalScore), "0");

    goldNum_.setTargetLabel(dynamic_cast<eng::Label*>(getMemberNode(L::mLabelResultGold)));
    soulNum_.setTargetLabel(dynamic_cast<eng::Label*>(getMemberNode(L::mLabelResultSoul)));
    expNum_.setTargetLabel(dynamic_cast<eng::Label*>(getMemberNode(L::mLabelResultExp)));
    goldNum_.setNumber(0, false);
    soulNum_.setNumber(0, false);
    goldNum_.setNumber(d->getResultGold(), true);
    soulNum_.setNumber(d->getResultRewardSoul(), true);
    expNum_.setNumber(d->getResultExp(), false);

    MyUserInfo* me = MyUserInfo::Inst();
    setText(getMemberNode(L::mLabelTopFloor), Utils::convertToMoney(me->topFloor));
    setText(getMemberNode(L::mLabelTopScore), Utils::convertToMoney(me->topScore));
    setText(getMemberNode(L::mLabelResultFloor), "0");
    centreFloorBadge();
    const ShopCharacterItem& character = InfoManager::Inst()->getCharacterItemById(me->getSelectedChar());
    if (!character.resultimage.empty())
        node_content::setFrame(getMemberNode(L::mResultCharacterSprite), character.resultimage);

    // A played game's replay may be kept for good; the guided first games have nothing to offer yet.
    replaySaved_ = false;
    if (eng::ControlButton* save = getButton(L::mBtnSaveReplay))
        save->setVisible(me->getGameTutorialStep() >= kReadyFromTutorialStep && !GameReplayStore::newest().empty());

    floorCounter_ = 0;
    topFloor_.reset();
    floorsToShow_ = d->getResultFloor();
    buttonsLive_ = missionStepDone_ = false;
    tutorialRequested_ = missionClearRequested_ = leaving_ = false;
    addFloorMotion();
    updateMissionLabel();

    showRatio(L::mExpRatioNode, GlobalVars::expRatio);
    showRatio(L::mGoldRatioNode, GlobalVars::goldRatio);
    schedule([this](float dt) { updateCounters(dt); }, 0, kCountersKey);
    if (game_practice::active()) showPracticeNote();
}

void PopupGameResult::showPracticeNote() {
    // The practice note takes the mission bar's place: a practice counts for no mission.
    eng::Node* bar = getMemberNode(L::mUIMissionBar);
    eng::Node* parent = bar && bar->getParent() ? bar->getParent() : this;
    // At the bar's centre, whatever its anchor.
    const eng::Size size = bar ? bar->getContentSize() : eng::Size();
    const eng::Vec2 at =
        bar ? parent->convertToNodeSpace(bar->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)))
            : eng::Vec2(getContentSize().width / 2, getContentSize().height - 130);
    if (bar) bar->setVisible(false);
    if (!practiceNote_) {
        practiceNote_ = eng::Label::create("", "font/NanumGothicBold.ttf", 22, eng::Size(430, 40),
                                           eng::TextAlign::Center, eng::TextVAlign::Center);
        practiceNote_->setColor(eng::Color3B(200, 80, 30));
        parent->addChild(practiceNote_, 5, kPracticeNoteName);
    }
    practiceNote_->setPosition(at);
    practiceNote_->setString(StringTable::String("str_result_practice"));
}

void PopupGameResult::onExit() {
    // The timers' callbacks capture this, so none may remain once the popup has left.
    unscheduleAllCallbacks();
    topFloor_.reset();
    DlgMessageBox::onExit();
}

void PopupGameResult::showRatio(const char* member, float ratio) {
    eng::Node* node = getMemberNode(member);
    if (!node) return;
    // The badge is for a real bonus only: a ratio of 1 or less hides it.
    node->setVisible(ratio > 1.0f);
    if (ratio <= 1.0f) return;
    // "x%.2f", written out so that no number locale turns the point into a comma.
    const long hundredths = std::lround(static_cast<double>(ratio) * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "x%ld.%02ld", hundredths / 100, hundredths % 100);
    node_content::setChildText(node, L::ratioLabelTag, text);
}

void PopupGameResult::updateCounters(float dt) {
    if (scoreCountAge_ < kScoreCountSeconds) {
        scoreCountAge_ = std::min(kScoreCountSeconds, scoreCountAge_ + dt);
        const double t = scoreCountAge_ / kScoreCountSeconds;
        const double eased = 1 - (1 - t) * (1 - t) * (1 - t);
        const auto shown = [eased](int target) { return static_cast<int>(std::lround(target * eased)); };
        setText(getMemberNode(L::mLabelResultScore), Utils::convertToMoney(shown(scoreTarget_)));
        setText(getMemberNode(L::mLabelTotalScore), Utils::convertToMoney(shown(totalTarget_)));
    }
    soulNum_.update(dt);
    goldNum_.update(dt);
    expNum_.update(dt);
}

// The chain ----------------------------------------------------------------------------------------------

void PopupGameResult::addFloorMotion() {
    const std::vector<const MonsterInfo*>& beaten = InfoManager::Inst()->getClearedMonsterInfoList();
    const int beatenCount = static_cast<int>(beaten.size());
    eng::Node* depth = getMemberNode(L::mFloorMotionDepth);
    if (depth && (floorCounter_ < beatenCount || beatenCount == 0)) {
        eng::Node* holder = eng::Node::create();
        holder->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        holder->setPosition(0, floorCounter_ == 0 ? kFirstFloorY : kLaterFloorY);
        char frame[48];
        std::snprintf(frame, sizeof frame, L::floorFrameFormat, floorCounter_ % 2 + 1);
        eng::Sprite* floor = eng::Sprite::createWithSpriteFrameName(frame);
        floor->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        floor->setPosition(0, 0);
        floor->setScale(kFloorScaleX, kFloorScaleY);
        holder->addChild(floor);
        if (beatenCount > 0 && beaten[floorCounter_]) {
            eng::Node* monster = Utils::readNodeFromLayout(beaten[floorCounter_]->image, 0, kMonsterY);
            // The beaten monster leaves again instead of coming in.
            if (auto* m = dynamic_cast<GameMonsterManager*>(monster)) m->setLeaveOnEnter(true);
            if (monster) holder->addChild(monster);
        }
        eng::RefPtr<eng::Node> below = topFloor_;
        topFloor_ = holder;
        depth->addChild(holder);
        if (floorCounter_ > 0) {
            // The new floor slides down over the previous one, which is then out of sight.
            holder->runAction(
                eng::Sequence::create({eng::MoveTo::create(kFloorMoveSeconds, eng::Vec2(0, kFirstFloorY)),
                                       eng::CallFunc::create([below] {
                                           if (below) below->setVisible(false);
                                       })}));
        }
    }
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d", floorCounter_ + 1);
    setText(getMemberNode(L::mLabelResultFloor), shown);
    centreFloorBadge();
    ++floorCounter_;
    if (floorCounter_ < floorsToShow_)
        scheduleOnce([this](float) { addFloorMotion(); }, kNextFloorSeconds, kNextFloorKey);
    else
        scheduleOnce([this](float) { appearSoul(); }, kSoulsAfterFloorsSeconds, kSoulsKey);
}

void PopupGameResult::appearSoul() {
    const int effects = soulEffectCount(data()->getResultRewardSoul());
    eng::Node* depth = getMemberNode(L::mFloorMotionDepth);
    // Without the floor window no effects are made, but the next step is still scheduled, so the
    // chain does not stall.
    for (int i = 0; depth && i < effects; ++i) {
        // The draw becomes an int before the subtraction; in unsigned arithmetic a draw of 100
        // minus 228 would wrap round instead of giving -128. The range is -228 to 227.
        const float x =
            static_cast<float>(static_cast<int>(eng::random::uniform32() % kSoulSpreadX) - kSoulHalfSpreadX);
        // Three rows are possible: 45, 50 and 55.
        const float y = static_cast<float>(
            static_cast<int>(eng::random::uniform32() % kSoulRowsY) * kSoulStepY + kSoulBaseY);
        if (eng::Node* soul = Utils::readNodeFromLayout(L::soulEffectFile, x, y)) depth->addChild(soul);
    }
    scheduleOnce([this](float) { createNewTopScorePopup(); }, kBestScoreAfterSoulsSeconds, kBestScoreKey);
}

void PopupGameResult::createNewTopScorePopup() {
    if (game_practice::active()) {  // no best score, mission or event reward: nothing of it counts
        missionStepDone_ = true;
        buttonsLive_ = true;
        return;
    }
    MyUserInfo* me = MyUserInfo::Inst();
    if (me->getGameTutorialStep() == kTutorialResultStep) {
        tutorialRequested_ = true;
        ServerRequest::Inst()->reqGameTutorialFinished(kTutorialNextStep);
        return;
    }
    const bool newBest = GlobalVars::lastTopFloor < me->topFloor || GlobalVars::lastTopScore < me->topScore;
    if (!newBest || GlobalVars::GuestMode) {
        missionclearCheck();
        return;
    }
    DlgMessageBox* best = DlgMessageBox::openOver(this, layout_contract::best_score::file);
    if (!best) {
        missionclearCheck();
        return;
    }
    reward_celebration::celebrate(best);
    best->setHandler([this](int result) {
        if (result == kResultClose) missionclearCheck();
    });
}

void PopupGameResult::missionclearCheck() {
    // From now on an invitation reply may run this method again. Before this point it must not, or
    // the mission and event popups would come ahead of their turn.
    missionStepDone_ = true;
    MissionManager* mission = MissionManager::Inst();
    // No mission loaded (the lobby loads it): nothing to record.
    if (!mission->getNowMissionUid().empty() && mission->todayMissionIsNowComplete()) {
        missionClearRequested_ = true;
        // The reply is not waited for: the event check starts at once, and the mission popup opens
        // whenever the server answers.
        ServerRequest::Inst()->reqMissionClearDate(mission->getNowMissionDate());
    }
    checkInGameEventReward();
}

// Handles events until one opens a popup, then returns; closing that popup calls the method again.
// processedEvents_ makes each new pass skip what is done, so the loop goes on with the next event.
void PopupGameResult::checkInGameEventReward() {
    MyUserInfo* me = MyUserInfo::Inst();
    const std::map<std::string, EncodeInt>& useCounts = me->getInGameEventCurrentCount();
    for (const auto& entry : InfoManager::Inst()->getInGameEventInfo()) {
        const std::string& uid = entry.first;
        const InGameEventInfo& event = entry.second;
        if (processedEvents_.count(uid) || event.condition == in_game_event_play_count::kDailyConnection)
            continue;
        // Marked before counting, so a later pass cannot count the same game twice for this event.
        processedEvents_.insert(uid);
        const std::string stamp = KwGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
        const auto used = useCounts.find(uid);
        // An event with no entry yet has been used 0 times.
        const int count = used == useCounts.end() ? 0 : static_cast<int>(used->second);
        // Read before countGame runs, so the earlier value is at hand if the reward has to be kept
        // for the next game.
        const std::string paidDay = in_game_event_play_count::lastPaidDay(event);
        if (!in_game_event_play_count::countGame(event, count, stamp.substr(0, 8), stamp.substr(0, 12)))
            continue;
        DlgMessageBox* reward = DlgMessageBox::openOver(this, L::inGameEventFile);
        // Without the event popup the reward cannot be taken now: it stays due for the next game, and the
        // chain goes on with the next event.
        if (!reward) {
            in_game_event_play_count::keepRewardForNextGame(event, paidDay);
            continue;
        }
        if (auto* popup = dynamic_cast<PopupInGameEvent*>(reward)) popup->setInGameEventInfo(uid, true);
        reward->setHandler([this](int) { checkInGameEventReward(); });
        return;
    }
    // Reached only by a pass that opened no popup, which means that every event has been dealt
    // with.
    buttonsLive_ = true;
}

void PopupGameResult::createMissionClearPopup() {
    MissionManager::Inst()->setTodayMissionCleared();
    updateMissionLabel();
    DlgMessageBox* clear = DlgMessageBox::openOver(this, layout_contract::mission_clear::file);
    if (!clear) return;
    reward_celebration::celebrate(clear);
    clear->setHandler([](int result) {
        if (result != kResultOk) return;
        data()->setBonusStage();
        ScreenFlow::toLoading();
    });
}

void PopupGameResult::tutorialStart() {
    // The tutorial never reaches the end of the event check, so the buttons are released here;
    // onBtnReady still applies its own tutorial test.
    buttonsLive_ = true;
    if (eng::Node* tutorial = getMemberNode(L::mTutorialNode)) tutorial->setVisible(true);
    setText(getMemberNode(L::mLabelTutorialSoul), StringTable::String("str_tutorial_result_soul_info"));
    node_content::setChildText(getMemberNode(L::mTutorialHand), L::tutorialHandTextTag, "");
}

void PopupGameResult::centreFloorBadge() {
    auto* figure = dynamic_cast<eng::Label*>(getMemberNode(L::mLabelResultFloor));
    auto* unit = dynamic_cast<eng::Label*>(getMemberNode(L::mLabelResultFloorUnit));
    if (!figure || !unit) return;
    const float figureWidth = node_content::shownWidth(figure) * figure->getScaleX();
    const float unitWidth = node_content::shownWidth(unit) * unit->getScaleX();
    const float left = kFloorBadgeCentreX - (figureWidth + kFloorUnitGap + unitWidth) / 2;
    figure->setPositionX(left + figureWidth * figure->getAnchorPoint().x);
    unit->setPositionX(left + figureWidth + kFloorUnitGap + unitWidth * unit->getAnchorPoint().x);
}

void PopupGameResult::updateMissionLabel() {
    if (auto* bar = dynamic_cast<UIMissionBar*>(getMemberNode(L::mUIMissionBar))) bar->updateMissionInfo();
}

void PopupGameResult::onServerResponse(std::string pt, bool succ, int errCode, Json::Value payload) {
    DlgMessageBox::onServerResponse(pt, succ, errCode, payload);
    if (!succ) return;
    // The flag limits this to a reply this popup asked for, and clearing it first makes a repeated
    // reply do nothing.
    if (pt == GF::PT::gameTutorialFinished && tutorialRequested_) {
        tutorialRequested_ = false;
        tutorialStart();
    } else if (pt == GF::PT::missionClearDate && missionClearRequested_) {
        missionClearRequested_ = false;
        createMissionClearPopup();
    } else if (pt == GF::PT::inviteFriend) {
        MissionValues invited;
        // Each successful invitation adds one to the mission's progress, which may complete it
        // while the result is still open.
        invited.inviteFriend = 1;
        MissionManager::Inst()->updateMissionState(invited);
        updateMissionLabel();
        // Running the whole check again is fine for the events, as those already handled are
        // skipped.
        if (missionStepDone_) missionclearCheck();
    }
}

// Buttons ------------------------------------------------------------------------------------------------

std::function<void(eng::Ref*)> PopupGameResult::onResolveControlSelector(const std::string& name) {
    if (name == L::onBtnReady) return [this](eng::Ref* sender) { onBtnReady(sender); };
    if (name == L::onBtnMoveLobby) return [this](eng::Ref* sender) { onBtnMoveLobby(sender); };
    if (name == L::onBtnMonsterList) return [this](eng::Ref* sender) { onBtnMonsterList(sender); };
    if (name == L::onBtnMissionDetail) return [this](eng::Ref* sender) { onBtnMissionDetail(sender); };
    if (name == L::onBtnSaveReplay) return [this](eng::Ref* sender) { onBtnSaveReplay(sender); };
    if (name == L::onBtnReplays) return [this](eng::Ref*) { PopupReplayList::open(this); };
    return DlgMessageBox::onResolveControlSelector(name);
}

void PopupGameResult::openScreen(const char* file) {
    DlgMessageBox::openOver(this, file);
}

void PopupGameResult::onBtnReady(eng::Ref* sender) {
    if (!buttonsLive_ || MyUserInfo::Inst()->getGameTutorialStep() < kReadyFromTutorialStep) return;
    Utils::pulseButton(sender);
    if (game_practice::active()) {  // another practice of the same kind, again without the server
        if (leaving_) return;
        leaving_ = true;
        ScreenFlow::toLoading();
        return;
    }
    openScreen(L::readyFile);
}

void PopupGameResult::onBtnMoveLobby(eng::Ref* sender) {
    if (!buttonsLive_ || leaving_) return;
    Utils::pulseButton(sender);
    leaving_ = true;
    const bool toTitle = game_practice::fromTitle();
    game_practice::end();
    if (toTitle)
        ScreenFlow::toTitle();
    else
        ScreenFlow::toLobby();
}

void PopupGameResult::onBtnMonsterList(eng::Ref* sender) {
    if (!buttonsLive_) return;
    Utils::pulseButton(sender);
    openScreen(L::monsterListFile);
}

void PopupGameResult::onBtnMissionDetail(eng::Ref* sender) {
    Utils::pulseButton(sender);
    openScreen(L::todayMissionFile);
}

void PopupGameResult::onBtnSaveReplay(eng::Ref* sender) {
    if (replaySaved_) return;
    Utils::pulseButton(sender);
    if (GameReplayStore::saveNewest().empty()) return;  // the store logged why
    replaySaved_ = true;
    if (eng::ControlButton* save = getButton(L::mBtnSaveReplay)) {
        node_content::setChildText(save, L::saveReplayTextTag, StringTable::String("str_result_replay_saved"));
        save->setEnabled(false);
    }
}

void PopupGameResult::onBackBtnClicked() {
    // Ignored while the chain runs, so the back key cannot skip the rewards still to come.
    if (buttonsLive_) onBtnMoveLobby(nullptr);
}
