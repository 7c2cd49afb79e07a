// The flow of one game on the play field: start sequence, clock, time-over, last shot, magic time, pause
// and results. The field, shooting and landing live in gamelayer.cpp.
#include <algorithm>
#include <cstdio>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GamePractice.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/FeverBarManager.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameCreatureBallManager.h"
#include "Classes/game/GameFieldFeel.h"
#include "Classes/game/GameReplayStore.h"
#include "Classes/game/GameResultReport.h"
#include "Classes/game/GameRewardCelebration.h"
#include "Classes/game/GameStateHash.h"
#include "Classes/game/gamelayer.h"
#include "Classes/game/ui_main_top_z.h"
#include "Classes/lobby/PopupFriendShip.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerColor.h"
#include "protocol/GF.h"
#include "protocol/GameReplay.h"

namespace {
constexpr const char* kDefaultTimeline = "default";
constexpr const char* kTimeOverTimeline = "Default Timeline";
constexpr int kHandTextTag = 101;
// The guide's words sit in the spotlight under the hand, clear of the field's lowest row, over light
// sky: dark ink reads there.
const eng::Color3B kGuideHintColour(28, 44, 104);
const eng::Vec2 kGuideHintPosition(0, -130);
constexpr int kCreatureCountTag = 802;

DataManager* data() {
    return Singleton<DataManager>::instance();
}

using node_content::setChildText;

// Does nothing for a null node or one whose user object is no timeline manager, so callers can
// pass a lookup result unchecked.
void playTimeline(eng::Node* node, const char* name) {
    if (auto* timelines = node ? dynamic_cast<eng::TimelineManager*>(node->getUserObject()) : nullptr)
        timelines->runAnimationsForSequenceNamed(name);
}

std::string intText(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return buf;
}
}  // namespace

// Initialisation -----------------------------------------------------------------------------------------

void gamelayer::readSettings() {
    DataManager* d = data();
    clock_.start(d->getSettingFloat(SettingKey::kGamePlayTimeSec), tutorialGame_ || untimedPractice_);
    creatureReadyCount_ = d->getSettingInt(SettingKey::kCreatureBallReadyCount);
    feverFireCount_ = d->getSettingInt(SettingKey::kFeverfireCount);
    feverDuration_ = d->getSettingFloat(SettingKey::kFeverDurationTime);
    goldDropTimes_ = d->getSettingFloat(SettingKey::kGameGolddropTimes);
    expTimes_ = d->getSettingFloat(SettingKey::kGameExpTimes);
    magicPrice_ = d->getSettingInt(SettingKey::kMagictimeGem);
    magicRatio_ = d->getSettingFloat(SettingKey::kMagictimeRatio);
}

void gamelayer::applyItemsAndCharacter() {
    boosts_ = GameBoosts();
    const eng::Value& items = data()->getCheckedItems();
    if (items.isDictionary())
        for (const auto& entry : items.dictionaryItems()) boosts_.applyItem(entry.first);
    // Cleared once applied, so that the same items do not count again in the next game.
    data()->clearCheckedItems();

    MyUserInfo* me = MyUserInfo::Inst();
    const ShopCharacterItem& character = InfoManager::Inst()->getCharacterItemById(me->getSelectedChar());
    if (!character.ccbi.empty()) {
        eng::Node* depth = getMemberNode(layout_contract::game::mGameCharDepth);
        eng::Node* node = depth ? Utils::readNodeFromLayout(character.ccbi, 0, 0) : nullptr;
        if (node) depth->addChild(node);
    }
    // A fruit level past the level table hits as hard as the table's strongest fruit.
    const LevelTable* levels = LevelTable::Inst();
    int fruitDamage = levels->getDamage(me->getFruitLevel());
    // If the table ended at level 50, level 55 would look up 0 and take level 50's damage. A zero
    // for a level inside the table's range is left as it is.
    if (fruitDamage == 0 && !levels->damageMap().empty() &&
        me->getFruitLevel() > levels->damageMap().rbegin()->first)
        fruitDamage = levels->damageMap().rbegin()->second;
    damagePerFruit_ = fruitDamage + character.power + boosts_.damageBonus;
    boosts_.applyAbility(character.abilitytype, character.abilityvar);
    // Read after applyItem and applyAbility have both run, so that whatever either of them adds to
    // boosts_ is counted.
    feverDuration_ += boosts_.feverSecondsBonus;
    creatureReadyCount_ -= boosts_.creatureBallReadyReduction;
}

eng::Node* gamelayer::addEffectNode(const std::string& name, const char* file, eng::Node* parent, float x,
                                    float y) {
    if (!parent) return nullptr;
    eng::Node* node = Utils::readNodeFromLayout(file, x, y);
    if (!node) return nullptr;
    // The node starts hidden with its actions stopped, and effects_ holds a reference to it.
    // showEffect and hideEffect later find it by name, and both skip a name that was not added,
    // for example because its layout could not be read.
    node->setVisible(false);
    node->stopAllActions();
    parent->addChild(node, 0, name);  // named, so tools and scripts find it on the stage
    effects_[name] = node;
    return node;
}

eng::Node* gamelayer::effectNode(const std::string& name) const {
    auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : it->second.get();
}

void gamelayer::showEffect(const char* name, const char* timeline) {
    eng::Node* node = effectNode(name);
    if (!node) return;
    node->setVisible(true);
    playTimeline(node, timeline);
}

void gamelayer::hideEffect(const char* name) {
    eng::Node* node = effectNode(name);
    if (!node) return;
    node->setVisible(false);
    node->stopAllActions();
}

void gamelayer::prepareFlowEffects() {
    namespace member = layout_contract::game;
    eng::Node* motion = getMemberNode(member::mMotionEffectDepth);
    if (tutorialGame_ && !bonusStage_) {
        if (eng::Node* block = getMemberNode(member::mBlockLayer)) block->setVisible(true);
        if (eng::Node* hand = addEffectNode("TutorialHand", kHandFile, motion ? motion : this, 320, 400)) {
            hand->setVisible(true);
            if (eng::Node* hint = hand->getChildByTag(kHandTextTag)) {
                hint->setColor(kGuideHintColour);
                hint->setPosition(kGuideHintPosition);
            }
            setChildText(hand, kHandTextTag, StringTable::String("str_tutorial_touch"));
        }
        centreSpotlight();
        if (eng::Node* start = addEffectNode("TutorialStart", kTutorialStartFile, this, 320, 700)) {
            start->setVisible(true);
            playTimeline(start, kDefaultTimeline);
        }
    }
    // Its words stand above the dim of the field, not under it.
    if (eng::Node* timeOver = addEffectNode("TimeOver", kTimeOverFile, this, 435, 281))
        if (eng::Node* block = getMemberNode(member::mBlockLayer)) timeOver->setLocalZOrder(block->getLocalZOrder() + 1);
    addEffectNode("LastShot", kLastShotFile,
                  getMemberNode(member::mLastShopNode) ? getMemberNode(member::mLastShopNode) : this, 0, 0);
    addEffectNode("Ani321Go", kStartCountFile, this, 320, 480);
    // The last seconds' digits stand over the field and its dim, clear of the pulse behind the bubbles.
    if (eng::Node* countdown = addEffectNode("Ani54321", kCountdownFile, this, 320, 480))
        if (eng::Node* block = getMemberNode(member::mBlockLayer))
            countdown->setLocalZOrder(block->getLocalZOrder() + 1);
}

void gamelayer::initValues() {
    InfoManager::Inst()->clearClearedMonsterInfoList();
    for (auto& entry : effects_)
        if (entry.second) entry.second->removeFromParent();
    effects_.clear();
    aim_ = kNoAim;
    if (field_) field_->setTop(kStartTop);

    MyUserInfo* me = MyUserInfo::Inst();
    GlobalVars::lastTopScore = me->topScore;
    GlobalVars::lastTopFloor = me->topFloor;
    GlobalVars::lastLevToReview = LevelTable::Inst()->expToLevel(me->exp);

    missions_ = MissionValues();
    flow_ = GamePhase::Countdown;
    resultSent_ = resultAccepted_ = false;
    magicTimeAvailable_ = true;
    offeredScore_ = 0;
    results_ = GameResults();
    bonusStage_ = !practice_ && data()->isBonusStage();  // a won bonus stage waits for a game with the server
    readSettings();
    creatures_ = me->getEquipedCreature();
    applyItemsAndCharacter();
    if (field_) field_->setOneColourItem(boosts_.oneColourStart);
    if (field_) field_->setTutorial(tutorialGame_);
    if (bonusStage_) {
        clock_.start(data()->getSettingFloat(SettingKey::kBonusStagePlayTimeSec), false);
        creatures_.clear();
        feverDuration_ = clock_.playTime();
        if (mainTop_) mainTop_->setBonusStageDoor();
    } else if (mainTop_) {
        mainTop_->normalGameSetStart();
    }
    if (eng::Node* ball = getMemberNode(layout_contract::game::mCreatureBallFillObject)) {
        ball->setVisible(!bonusStage_);
        setChildText(ball, kCreatureCountTag, intText(static_cast<int>(creatures_.size())));
    }
    prepareFlowEffects();
    setUpFeverAndStrikes();
    if (mainTop_) mainTop_->refreshBottomBar(1.0f, clock_.secondsLeft());
    setHurryTint(0);
}

// Start --------------------------------------------------------------------------------------------------

void gamelayer::gameStartAnimation() {
    SoundManager::Inst()->playEffect(kStartSound);
    showEffect("Ani321Go", kDefaultTimeline);
    // The per-frame update is scheduled by gameRealStart, so the play clock does not advance while
    // the count is shown.
    scheduleOnce([this](float) { gameRealStart(); }, kStartCountSeconds, kRealStartKey);
}

void gamelayer::gameRealStart() {
    // The restart after magic time: the waiting bubble goes straight to the shooter.
    if (!magicTimeAvailable_ && queue_) queue_->placeCurrentAtHittingPoint();
    schedule([this](float dt) { movingBubblesPositionUpdate(dt); }, 0, kUpdateKey);
    inputEnabled_ = true;
    if (flow_ == GamePhase::Countdown) flow_ = GamePhase::Play;
}

void gamelayer::onDlgFriendShipMsg(int index) {
    // The popup's own list: the index it answers is a place in it. No friend chosen (-1) adds no
    // creature, and the game starts all the same.
    const std::vector<AppUserInfo*> friends = PopupFriendShip::candidates();
    CreatureInfo chosen;
    if (index >= 0 && index < static_cast<int>(friends.size())) chosen = friends[index]->getTopCreatureInfo();
    startWithFriendCreature(chosen);
}

void gamelayer::startWithFriendCreature(const CreatureInfo& top) {
    replay_.recordFriendCreature({top.id, top.level, top.damage});
    if (!top.id.empty()) {
        creatures_.push_back(top);
        strike_.appendCreature(top);
    }
    setChildText(getMemberNode(layout_contract::game::mCreatureBallFillObject), kCreatureCountTag,
                 intText(static_cast<int>(creatures_.size())));
    gameStartAnimation();
}

// Clock and end ------------------------------------------------------------------------------------------

GamePhase gamelayer::phase() const {
    if (flow_ != GamePhase::Play) return flow_;
    if (strike_.isStrikePending() || strike_.isStrikeShown()) return GamePhase::Strike;
    return feverMode_ ? GamePhase::Fever : GamePhase::Play;
}

void gamelayer::setTimeOver(bool on) {
    if (on && flow_ < GamePhase::TimeOver) flow_ = GamePhase::TimeOver;
    if (!on && flow_ >= GamePhase::TimeOver) flow_ = GamePhase::Play;
}

void gamelayer::setLastShotMode(bool on) {
    if (on && flow_ < GamePhase::LastShot) flow_ = GamePhase::LastShot;
    if (!on && flow_ >= GamePhase::LastShot) flow_ = GamePhase::TimeOver;
}

void gamelayer::setHurryTint(int opacity) {
    const int clamped = std::clamp(opacity, 0, 255);
    if (hurryup_) hurryup_->setOpacity(static_cast<uint8_t>(clamped));
    if (eng::Node* top = getMemberNode(layout_contract::game::mHurryTopTint))
        top->setOpacity(static_cast<uint8_t>(clamped / 2));
}

void gamelayer::updateClock(float dt) {
    const GameFlowClock::Step s = clock_.step(dt, isLastShotMode());
    if (s.hurryOpacity >= 0) setHurryTint(s.hurryOpacity);
    if (s.countdownStarted) {
        SoundManager::Inst()->playEffect(kCountdownSound);
        showEffect("Ani54321", kDefaultTimeline);
    }
    if (s.timeOverNow) {
        setTimeOver(true);
        timeOverProcess();
    }
    if (mainTop_) mainTop_->refreshBottomBar(clock_.ratioLeft(), clock_.secondsLeft());
    if (s.lastShotReady) lastShotReadyProcess();
}

void gamelayer::timeOverProcess() {
    SoundManager::Inst()->playBGM(kBgmMain, SoundManager::kStop, false);
    SoundManager::Inst()->playEffect(kTimeOverSound);
    // A running fever ends at once outside the bonus stage (the fever's own end goes with the fever mode).
    if (!bonusStage_) {
        fever_.endAtTimeOver();
        feverMode_ = fever_.isActive();
    }
    if (eng::Node* block = getMemberNode(layout_contract::game::mBlockLayer)) block->setVisible(true);
    showEffect("TimeOver", kTimeOverTimeline);
    if (eng::Node* ball = getMemberNode(layout_contract::game::mCreatureBallFillObject))
        ball->setVisible(false);
    if (eng::Node* hand = strike_.effectNode(GameCreatureStrike::kHandName)) {
        hand->setVisible(false);
        hand->stopAllActions();
    }
    hideBubbleTrace();
    aim_ = kNoAim;
    if (mainTop_) mainTop_->timeOver();
}

void gamelayer::lastShotReadyProcess() {
    SoundManager::Inst()->playEffect(kLastShotSound);
    if (eng::Node* block = getMemberNode(layout_contract::game::mBlockLayer)) block->setVisible(false);
    hideEffect("TimeOver");
    setLastShotMode(true);
    showEffect("LastShot", kDefaultTimeline);
}

bool gamelayer::isEverythingSettled() const {
    // A missing field or record set counts as not settled, so the game does not end without them.
    // Flying fruits are included because they are still on their way to the monster when the
    // bubbles have come to rest.
    return !flight_.flying() && field_ && !field_->isMoving() && records_ && records_->empty() &&
           combat_.flyingFruits().empty();
}

bool gamelayer::fieldReachedLauncher() const {
    return field_ && field_->lowestY() < field_->geometry().shotTouchLine;
}

void gamelayer::checkGameEnd() {
    // Without a clock, the game ends once the field has come down to the launcher's line.
    if (untimedPractice_ && flow_ < GamePhase::Results && flow_ != GamePhase::Countdown &&
        fieldReachedLauncher() && isEverythingSettled())
        flow_ = GamePhase::LastShotFired;
    if (flow_ != GamePhase::LastShotFired || !isEverythingSettled()) return;
    SoundManager::Inst()->playBGM(kBgmClear, SoundManager::kPlay, false);
    SoundManager::Inst()->setBGMVolume(kBgmVolume);
    if (mainTop_) mainTop_->gameOver();
    combat_.removeAllCoins();
    if (!bonusStage_ && !practice_) {  // magic time is bought with jewels, from the server
        const int finalScore = finalScoreOf(mainTop_ ? mainTop_->getScore() : 0, boosts_.scoreBonusRatio);
        if (offersMagicTime(finalScore, GlobalVars::lastTopScore, magicRatio_, magicTimeAvailable_)) {
            magicTimeAvailable_ = false;
            offeredScore_ = finalScore;
            flow_ = GamePhase::MagicTimeOffer;
            setMagicTimeDlg(finalScore);
            return;
        }
    }
    flow_ = GamePhase::Results;
    gameEndCallback();
}

// Magic time ---------------------------------------------------------------------------------------------

DlgMessageBox* gamelayer::openDialog(const char* file, std::function<void(int)> handler) {
    touchCancelled();
    // A file that cannot be shown leaves no dead dimmed background over the game.
    DlgMessageBox* box = DlgMessageBox::openOver(this, file);
    // Stored even when it is null, so that openPopup does not go on answering with an earlier
    // dialog.
    popup_ = box;
    if (box) box->setHandler(std::move(handler));
    return box;
}

DlgMessageBox* gamelayer::openPopup() const {
    // popup_ can still hold a dialog that has been hidden or taken off the stage, so the reference
    // alone does not prove that one is open.
    return popup_ && popup_->isVisible() && popup_->getParent() ? popup_.get() : nullptr;
}

void gamelayer::setMagicTimeDlg(int score) {
    unschedule(kUpdateKey);
    inputEnabled_ = false;
    namespace P = layout_contract::game_popups;
    DlgMessageBox* box = openDialog(P::magicTimeFile, [this](int r) { onDlgMagicTime(r); });
    if (!box) return;
    setChildText(box, P::magicTimePriceTag, Utils::convertToMoney(magicPrice_));
    setChildText(box, P::magicTimeBestTag, Utils::convertToMoney(GlobalVars::lastTopScore));
    setChildText(box, P::magicTimeScoreTag, Utils::convertToMoney(score));
    setChildText(box, P::magicTimeTitleTag, StringTable::String("str_desc_add_time_title"));
    setChildText(box, P::magicTimeTextTag, StringTable::String("str_desc_add_time"));
}

void gamelayer::onDlgMagicTime(int result) {
    if (result == DlgMessageBox::kResultOk) {
        if (MyUserInfo::Inst()->getDiamond() < magicPrice_) {
            DlgCommonMsgBox::createDialog(this, kNoJewelsTag, StringTable::String("str_creatureshop_nogem"),
                                          DlgCommonMsgBox::kOkCancel);
        } else {
            ServerRequest::Inst()->reqUpdateDiamondByShop("magic_time_gem", -magicPrice_);
        }
        return;
    }
    replay_.record(protocol::ReplayInput::MagicTime, 0, 0, GameReplayRecorder::kMagicTimeDeclined);
    flow_ = GamePhase::Results;
    gameEndCallback();
}

void gamelayer::onKwGameMsgBoxResult(int tag, int button) {
    if (tag == kNoJewelsTag) {
        setMagicTimeDlg(offeredScore_);
        if (button == DlgMessageBox::kResultOk) DlgMessageBox::openOver(this, kJewelShopFile);
    } else if (tag == kResultRetryTag) {
        if (button == DlgMessageBox::kResultOk)
            sendResults();
        else
            moveToLobby();
    }
}

void gamelayer::magicTimeStart() {
    replay_.record(protocol::ReplayInput::MagicTime, 0, 0, GameReplayRecorder::kMagicTimeStarted);
    hideEffect("LastShot");
    hideEffect("Ani54321");
    inputEnabled_ = false;
    flow_ = GamePhase::Countdown;
    clock_.addMagicTime();
    if (mainTop_) {
        mainTop_->restartGame();
        mainTop_->refreshBottomBar(clock_.ratioLeft(), clock_.secondsLeft());
    }
    flight_.reset();
    queue_->setInstantReady(true);
    combo_.resetTimer();
    setHurryTint(0);
    addReadyBubble();
    gameStartAnimation();
}

// Results ------------------------------------------------------------------------------------------------

void gamelayer::gameEndCallback() {
    unschedule(kUpdateKey);
    inputEnabled_ = false;
    GameRawResults raw;
    if (mainTop_) {
        raw.score = mainTop_->getScore();
        raw.gold = mainTop_->getGold();
        raw.exp = mainTop_->getExp();
        raw.floor = mainTop_->getFloor();
        raw.soul = mainTop_->getRewardSoul();
    }
    level_ = LevelTable::Inst()->expToLevel(MyUserInfo::Inst()->exp);
    results_ =
        GameResults::compute(raw, boosts_, LevelTable::Inst()->getBonus(level_), goldDropTimes_, expTimes_);
    if (practice_) {
        // Practice earns nothing: the score and floor stand, every reward is zero.
        results_.gold = results_.exp = results_.soul = 0;
        results_.goldRatio = results_.expRatio = 1.0f;
    }
    GlobalVars::goldRatio = results_.goldRatio;
    GlobalVars::expRatio = results_.expRatio;
    data()->setResultValues(results_.score, results_.bonusScore, results_.gold, results_.exp, results_.floor,
                            results_.soul);
    replay_.finish(
        {results_.score, results_.bonusScore, results_.gold, results_.exp, results_.floor, results_.soul});
    keepReplay();
    if (bonusStage_) {
        openDialog(kBonusResultPopupFile, [](int) {});
        return;
    }
    if (practice_) {
        resultSent_ = true;
        openResultPopup();
        return;
    }
    missions_.getGold = Utils::addSaturated(missions_.getGold, results_.gold);
    missions_.playCount += 1;
    // A game watched again counts for no mission and reports no game of its own.
    if (!GameReplayRecorder::playback())
        game_result_report::report(results_, boosts_, missions_, level_, strike_.firedCreatures());
    GlobalVars::lastLev = level_;
    sendResults();
}

void gamelayer::sendResults() {
    resultSent_ = true;
    // A playback only shows the game again: its results were sent when it was played.
    if (GameReplayRecorder::playback()) return;
    ServerRequest::Inst()->reqResultGame(results_.score + results_.bonusScore, results_.gold, results_.exp,
                                         results_.floor, results_.soul, replayBytes_, replay_.replay().nonce);
}

void gamelayer::startRecording() {
    MyUserInfo* me = MyUserInfo::Inst();
    protocol::ReplayLoadout loadout;
    loadout.tutorialStep = me->getGameTutorialStep();
    loadout.character = me->getSelectedChar();
    loadout.fruitLevel = me->getFruitLevel();
    loadout.exp = me->exp;
    loadout.topScore = me->topScore;
    loadout.topFloor = me->topFloor;
    if (game_practice::active() && me->getGameTutorialStep() != 0)
        loadout.practice = game_practice::untimed() ? 2 : 1;
    for (const CreatureInfo& c : me->getEquipedCreature())
        loadout.creatures.push_back({c.id, c.level, c.damage});
    const eng::Value& items = data()->getCheckedItems();
    if (items.isDictionary())
        for (const auto& entry : items.dictionaryItems()) loadout.items.push_back(entry.first);
    replay_.start(data()->gameDataVersion(), loadout);
    replayBytes_.clear();
    // Registered before every other timer of the game, so it ends each frame's count first.
    schedule(
        [this](float) {
            if (replay_.endFrame()) replay_.addHash(gameStateHash(*this));
        },
        0, kReplayFrameKey);
}

void gamelayer::keepReplay() {
    if (!protocol::writeGameReplay(replay_.replay(), &replayBytes_)) replayBytes_.clear();
    if (GameReplayRecorder::playback() || replayBytes_.empty() || replay_.replay().events.empty()) return;
    GameReplayStore::keep(replayBytes_);
}

void gamelayer::openResultPopup() {
    openDialog(kResultPopupFile, [this](int r) { onDlgGameResult(r); });
}

void gamelayer::onServerResponse(std::string pt, bool succ, int errCode, Json::Value payload) {
    BaseLayer::onServerResponse(pt, succ, errCode, payload);
    if (pt == GF::PT::resultGame && !bonusStage_ && resultSent_) {
        if (!succ) {
            // The results stay in the data store; the player may send them again or leave.
            DlgCommonMsgBox::createDialog(this, kResultRetryTag, StringTable::String("str_result_send_fail"),
                                          DlgCommonMsgBox::kOkCancel);
            return;
        }
        resultAccepted_ = true;
        if (LevelTable::Inst()->expToLevel(MyUserInfo::Inst()->exp) > GlobalVars::lastLev)
            ServerRequest::Inst()->reqLevelUpReward();
        else
            openResultPopup();
    } else if (pt == GF::PT::levelUpReward && succ && resultAccepted_) {
        DlgMessageBox* box =
            openDialog(layout_contract::game_popups::levelUpFile, [this](int r) { onDlgLevelupPopupMsg(r); });
        if (box) {
            setChildText(box, layout_contract::game_popups::levelUpLevelTag,
                         intText(LevelTable::Inst()->expToLevel(MyUserInfo::Inst()->exp)));
            reward_celebration::celebrate(box);
        } else {
            openResultPopup();
        }
    } else if (pt == GF::PT::updateDiamondByShop && succ && !bonusStage_ &&
               flow_ == GamePhase::MagicTimeOffer) {
        magicTimeStart();
    }
}

void gamelayer::onDlgLevelupPopupMsg(int) {
    openResultPopup();
}

void gamelayer::onDlgGameResult(int result) {
    if (result == DlgMessageBox::kResultClose) moveToLobby();
}

// Pause and leaving --------------------------------------------------------------------------------------

void gamelayer::gamePause() {
    if (tutorialGame_ || GlobalVars::isGamePause) return;
    replay_.record(protocol::ReplayInput::Pause);
    GlobalVars::isGamePause = true;
    eng::Director::instance().pause();
    SoundManager::Inst()->playBGM("", SoundManager::kPause, false);
    eng::AudioEngine::instance().pauseAllEffects();
    openDialog(layout_contract::game_popups::pauseFile, [this](int r) { onDlgPauseMsg(r); });
}

void gamelayer::onDlgPauseMsg(int result) {
    replay_.record(
        protocol::ReplayInput::Resume, 0, 0,
        result == DlgMessageBox::kResultOk ? GameReplayRecorder::kLeftGame : GameReplayRecorder::kPlayOn);
    GlobalVars::isGamePause = false;
    eng::Director::instance().resume();
    eng::Director::instance().startAnimation();
    SoundManager::Inst()->playBGM("", SoundManager::kResume, false);
    eng::AudioEngine::instance().resumeAllEffects();
    if (result != DlgMessageBox::kResultOk) return;
    if (untimedPractice_ && flow_ < GamePhase::Results) {
        // Leaving a game without a clock is how it ends: the player sees what the game came to.
        unschedule(kUpdateKey);
        flow_ = GamePhase::Results;
        if (mainTop_) mainTop_->gameOver();
        gameEndCallback();
        return;
    }
    moveToLobby();
}

void gamelayer::onBackBtnClicked() {
    if (!isTimeOver()) gamePause();
}

void gamelayer::moveToLobby() {
    unschedule(kUpdateKey);
    inputEnabled_ = false;
    if (practice_ && game_practice::fromTitle()) {
        game_practice::end();
        ScreenFlow::toTitle();
        return;
    }
    game_practice::end();
    ScreenFlow::toLobby();
}

void gamelayer::onBtnTutorialFinish() {
    moveToLobby();
}

std::function<void(eng::Ref*)> gamelayer::onResolveSelector(eng::Ref* target, const std::string& name) {
    if (name == "gamePause" || name == "button_pause")
        return [this](eng::Ref*) {
            SoundManager::Inst()->playEffect(kButtonSound);
            gamePause();
        };
    if (name == layout_contract::game::onBtnCreatureBallFire)
        return [this](eng::Ref* sender) {
            SoundManager::Inst()->playEffect(kButtonSound);
            onBtnCreatureBallFire(sender);
        };
    return BaseLayer::onResolveSelector(target, name);
}

// Tutorial ------------------------------------------------------------------------------------------------

void gamelayer::tutorialLanded() {
    const GameTutorial::Answer a = tutorial_.landed();
    if (a.showGuide) setGuideShown(true);
    eng::Node* hand = effectNode("TutorialHand");
    if (!hand) return;
    if (a.pressHint) {
        playTimeline(hand, "hand_click");
        setChildText(hand, kHandTextTag, StringTable::String("str_tutorial_press"));
    } else if (a.ballHint) {
        if (!getMemberNode(layout_contract::game::mCreatureBallFillObject)) {
            setGuideShown(false);
            return;
        }
        playTimeline(hand, "hand_touch");
        hand->setPosition(390, 150);
        hand->setRotation(180);
        if (eng::Node* text = hand->getChildByTag(kHandTextTag)) {
            text->setPosition(70, -300);
            text->setRotation(180);
        }
        setChildText(hand, kHandTextTag, StringTable::String("str_tutorial_creatureball"));
        centreSpotlight();
    }
}

// Fever and creature balls ------------------------------------------------------------------------------

void gamelayer::setUpFeverAndStrikes() {
    namespace member = layout_contract::game;
    GameFever::Setup fever;
    fever.fireCount = feverFireCount_;
    fever.duration = feverDuration_;
    fever.bonusStage = bonusStage_;
    fever.startFull = bonusStage_ || boosts_.feverAtStart;
    fever.gauge = bonusStage_ ? nullptr : dynamic_cast<FeverBarManager*>(getMemberNode(member::mFeverBar));
    if (bonusStage_)
        if (eng::Node* bar = getMemberNode(member::mFeverBar)) bar->setVisible(false);
    fever.colourLayer = getMemberNode(member::mFeverBGColorLayer);
    fever.feverLayer = getMemberNode(member::feverlayer);
    fever.grass = getMemberNode(member::mGrassSprite);
    fever.feverWall = getMemberNode(member::mFeverWallSprite);
    fever.records = records_.get();
    fever_.resetForGame(fever);
    feverMode_ = fever_.isActive();

    GameCreatureStrike::Setup strike;
    strike.creatures = creatures_;
    strike.readyCount = creatureReadyCount_;
    strike.tutorial = tutorialGame_;
    strike.bonusStage = bonusStage_;
    strike.motionEffectDepth = getMemberNode(member::mMotionEffectDepth);
    strike.ball = dynamic_cast<GameCreatureBallManager*>(getMemberNode(member::mCreatureBallFillObject));
    strike.top = mainTop_.get();
    strike.onTutorialStrikeShown = [this] { onBtnTutorialFinish(); };
    // The guided game ends on a celebration over the field while the strike plays out.
    strike.onTutorialStrikeStarted = [this] {
        reward_celebration::celebrateAt(getMemberNode(member::mMotionEffectDepth), 320, 560, 0);
    };
    strike_.resetForGame(strike);

    GameFloorCombat::Setup combat;
    combat.objectEffectDepth = objectEffectDepth_.get();
    combat.motionEffectDepth = getMemberNode(member::mMotionEffectDepth);
    combat.attackTarget = getMemberNode(member::attacktargetposition);
    combat.top = mainTop_.get();
    combat.fruitBlowPool = &fruitBlowPool_;
    combat.damagePerFruit = damagePerFruit_;
    combat.bonusStage = bonusStage_;
    combat.bonusCoinEvery = std::max(1, data()->getSettingInt(SettingKey::kGameBonusGameBubble));
    combat.bonusCoinValue = data()->getSettingInt(SettingKey::kGameBonusGameGold);
    combat.bigCloudSeconds = data()->getSettingFloat(SettingKey::kBigCloudDurationTime);
    combat.smallCloudSeconds = data()->getSettingFloat(SettingKey::kSmallCloudDurationTime);
    combat.withClouds = !tutorialGame_ && !bonusStage_;
    combat.onCoinShown = [this](const eng::Vec2& world) { return feel_ && feel_->coinDropped(world); };
    combat_.resetForGame(combat);
}

void gamelayer::onBtnCreatureBallFire(eng::Ref*) {
    replay_.record(protocol::ReplayInput::CreatureBall);
    if (tutorialGame_) {
        if (!tutorial_.allowsCreatureBall()) return;
        setGuideShown(false);
    }
    strike_.press(isTimeOver());
}
