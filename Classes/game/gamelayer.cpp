#include "Classes/game/gamelayer.h"
#include "Classes/frame/GamePractice.h"

#include <algorithm>

#include "Classes/data/DataManager.h"
#include "Classes/data/SettingVal.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/FrameAssert.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/BubbleGroups.h"
#include "Classes/game/BubbleTrajectory.h"
#include "Classes/game/ColorBlindMarks.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/GameCharManager.h"
#include "Classes/game/GameFieldFeel.h"
#include "Classes/game/ui_main_top_z.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/SoundManager.h"

namespace {
// A bubble group counts as a "10-bubble blast" from this size on.
constexpr size_t kBigBlastSize = 10;
constexpr const char* kFlashTimeline = "play_and_remove";
// The feel draws over the field and the top bar, under the fruits, coins and flow effects.
constexpr int kFeelZ = 19;
// The coin icon of the top bar's gold counter, where flying coins end.
const eng::Vec2 kGoldIconInTopBar(206, 54);
}  // namespace

gamelayer* gamelayer::create() {
    return eng::autoreleased(new gamelayer());
}

gamelayer::gamelayer() {
    setTouchEnabled(true);
}

// Defined here because the header only forward-declares types that its unique_ptr members must be
// able to delete.
gamelayer::~gamelayer() = default;

void gamelayer::onEnter() {
    BaseLayer::onEnter();
    startRecording();  // first: the seed must be in place before anything draws a random number
    tutorialGame_ = MyUserInfo::Inst()->getGameTutorialStep() == 0;
    practice_ = game_practice::active() && !tutorialGame_;
    untimedPractice_ = practice_ && game_practice::untimed();
    // The one-button aim of the player's options, or of the replay played back; never in the guided game.
    const protocol::GameReplay* playback = GameReplayRecorder::playback();
    oneButtonSpeed_ = tutorialGame_ ? 0
                      : playback    ? playback->loadout.oneButtonSpeed
                                    : (SettingVal::isOneButtonAimOn() ? SettingVal::getOneButtonSpeed() : 0);
    replay_.loadout().oneButtonSpeed = oneButtonSpeed_;
    sweepAngle_ = GameKeyAim::kStartAngle;
    sweepDirection_ = -1;
    sweepPointerDown_ = false;
    tutorial_.start(tutorialGame_);
    // Read once per game: every bubble, dot and preview of the game takes its frame from it.
    ColorBlindMarks::setShown(SettingVal::isColorBlindOn());
    setLayerName(tutorialGame_ ? Constants::LayerName::GameTutorial : Constants::LayerName::Game);
    keyAim_.reset();
    keyAimUsed_ = false;
    keyPointerDown_ = false;
    schedule([this](float dt) { updateKeyAim(dt); }, 0, kKeyAimKey);
    initBubbleField();
    initValues();
    replay_.loadout().bonusStage = bonusStage_;
    SoundManager::Inst()->playBGM(bonusStage_ ? kBgmBonus : kBgmMain, SoundManager::kPlay, true);
    SoundManager::Inst()->setBGMVolume(kBgmVolume);
    addDefaultBubbles();
    addReadyBubble();
    if (tutorialGame_) {
        gameRealStart();
    } else if (bonusStage_) {
        if (eng::Node* intro = Utils::readNodeFromLayout(kBonusTimeFile, 320, 430)) addChild(intro);
        scheduleOnce([this](float) { gameStartAnimation(); }, kBonusIntroSeconds, kStartKey);
    } else if (boosts_.friendship) {
        boosts_.friendship = false;
        if (!openDialog(kFriendshipPopupFile, [this](int index) { onDlgFriendShipMsg(index); }))
            gameStartAnimation();
    } else {
        gameStartAnimation();
    }
}

void gamelayer::onExit() {
    // A game left before its results is kept all the same: it can be watched again.
    if (replay_.started() && !replay_.finished()) keepReplay();
    unschedule(kReplayFrameKey);
    unschedule(kUpdateKey);
    unschedule(kKeyAimKey);
    unschedule(kStartKey);
    unschedule(kRealStartKey);
    BaseLayer::onExit();
}

bool gamelayer::onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) {
    if (name == layout_contract::game::mainTop) {
        mainTop_ = dynamic_cast<ui_main_top_z*>(node);
        GF_ASSERT(mainTop_, "mainTop");
        return true;
    }
    if (name == layout_contract::game::hurryup) {
        hurryup_ = node;
        return true;
    }
    if (name == layout_contract::game::bubbleLayer) {
        GF_ASSERT(node, "bubbleLayer");
        bubbleLayer_ = node;
        // The records, the queue and the trajectory were built on *field_, so they go before it.
        // With field_ null, the next initBubbleField builds all four on the new layer.
        records_.reset();
        queue_.reset();
        trajectory_.reset();
        field_.reset();
        return true;
    }
    struct Bound {
        const char* name;
        eng::RefPtr<eng::Node>* slot;
    };
    namespace member = layout_contract::game;
    // Markers that are only stored share this table; a name found nowhere here goes on to the base
    // class.
    const Bound bound[] = {{member::mObjectEffectDepth, &objectEffectDepth_},
                           {member::hittingPoint, &hittingPoint_},
                           {member::readyBubble1, &readyBubble1_},
                           {member::readyBubble2, &readyBubble2_},
                           {member::efPoint, &efPoint_}};
    for (const Bound& b : bound) {
        if (name != b.name) continue;
        GF_ASSERT(node, b.name);
        *b.slot = node;
        return true;
    }
    return BaseLayer::onAssignMember(target, name, node);
}

void gamelayer::initBubbleField() {
    GF_ASSERT(bubbleLayer_, "layout member bubbleLayer");
    if (!bubbleLayer_) return;
    // Built once per bound bubble layer; a later call keeps these objects and only resets them.
    if (!field_) {
        field_ =
            std::make_unique<GameBubbleField>(bubbleLayer_.get(), BubbleFieldGeometry::fromDataManager());
        trajectory_ = std::make_unique<BubbleTrajectory>(*field_);
        queue_ = std::make_unique<GameBubbleQueue>(*field_);
        records_ = std::make_unique<GameShotRecords>(*field_, defaultBlowPool_, *this);
    }
    flight_.reset();
    field_->resetForGame();
    defaultBlowPool_.fill(bubbleLayer_.get(), kDefaultBlowFile, kDefaultBlowCount);
    GF_ASSERT(objectEffectDepth_, "layout member mObjectEffectDepth");
    if (objectEffectDepth_) fruitBlowPool_.fill(objectEffectDepth_.get(), kFruitBlowFile, kFruitBlowCount);
    initShooter();
}

void gamelayer::initShooter() {
    traceDots_.fill(bubbleLayer_.get());
    trajectory_->clear();
    aim_ = kNoAim;
    shotBounces_ = 0;

    GameBubbleQueue::Places places;
    GF_ASSERT(hittingPoint_, "layout member hittingPoint");
    places.hittingPoint = inBubbleLayer(hittingPoint_.get());
    places.readyBubble1 = readyBubble1_ ? inBubbleLayer(readyBubble1_.get()) : places.hittingPoint;
    places.readyBubble2 = readyBubble2_ ? inBubbleLayer(readyBubble2_.get()) : places.hittingPoint;
    places.shadow = GF_MEMBER(eng::Node, layout_contract::game::mBubbleShadow);
    places.appearDepth = GF_MEMBER(eng::Node, layout_contract::game::mBubbleAppearDepth);
    queue_->resetForGame(places);

    if (shotFlash_) shotFlash_->removeFromParent();
    shotFlash_ = dynamic_cast<GameBubbleEffectManager*>(Utils::readNodeFromLayout(kShotFlashFile, 0, 0));
    GF_ASSERT(shotFlash_, kShotFlashFile);
    if (shotFlash_) {
        shotFlash_->setPosition(efPoint_ ? inBubbleLayer(efPoint_.get()) : places.hittingPoint);
        shotFlash_->setVisible(false);
        bubbleLayer_->addChild(shotFlash_.get(), 0, kShotFlashName);
    }

    records_->resetForGame();
    combo_.resetForGame(objectEffectDepth_.get(),
                        Singleton<DataManager>::instance()->getSettingFloat(SettingKey::kComboDurationTime));
    missions_ = MissionValues();
    inputEnabled_ = false;
    flow_ = GamePhase::Countdown;
    setFeverMode(false);
    resetFeel();
}

void gamelayer::resetFeel() {
    if (!feel_) {
        feel_ = GameFieldFeel::create();
        addChild(feel_.get(), kFeelZ);
    }
    GameFieldFeel::Setup setup;
    setup.bubbleLayer = bubbleLayer_.get();
    setup.shooter = shooterPoint();
    setup.floorY = field_ ? field_->geometry().shotTouchLine : 0;
    if (field_ && field_->geometry().layerWidth > 0) setup.fieldWidth = field_->geometry().layerWidth;
    setup.reduceMotion = SettingVal::isReduceMotionOn();
    setup.watch.flying = [this] { return flight_.flying(); };
    setup.watch.ready = [this]() -> const GameBubbleManager* {
        // The launcher stands down from time-over until the last shot is granted.
        GameBubbleManager* current = queue_ ? queue_->current() : nullptr;
        const bool mayShoot = !isTimeOver() || (isLastShotMode() && !isLastShotFired());
        return current && current->isReady() && mayShoot ? current : nullptr;
    };
    setup.watch.aim = [this] { return aim_; };
    setup.watch.fever = [this] { return feverMode_; };
    setup.watch.gold = [this] { return mainTop_ ? mainTop_->getGold() : 0; };
    if (mainTop_) setup.goldCounter = mainTop_->convertToWorldSpace(kGoldIconInTopBar);
    setup.watch.stillFalling = [this](const GameBubbleManager* b) {
        if (!records_) return false;
        for (const auto& record : records_->records())
            for (const GameBubbleManager* d : record->dropList)
                if (d == b) return true;
        return false;
    };
    feel_->resetForGame(setup);
}

void gamelayer::dropFeel() {
    if (!feel_) return;
    feel_->resetForGame(GameFieldFeel::Setup());  // hands every squashed or hidden bubble back as it was
    feel_->removeFromParent();
    feel_.reset();
}

void gamelayer::visit(eng::Renderer& renderer, const eng::VisitState& state) {
    const eng::Vec2 shake = feel_ ? feel_->shakeOffset() : eng::Vec2();
    const float zoom = feel_ ? feel_->punchScale() : 1.0f;
    if (shake.x == 0 && shake.y == 0 && zoom == 1.0f) {
        BaseLayer::visit(renderer, state);
        return;
    }
    // Only the drawing moves: touches, markers and every rule keep the layer where it stands.
    const eng::Vec2 c = feel_->punchCentre();
    eng::VisitState moved = state;
    moved.parentWorld =
        state.parentWorld * eng::AffineTransform{zoom, 0, 0, zoom, shake.x + c.x * (1 - zoom), shake.y + c.y * (1 - zoom)};
    BaseLayer::visit(renderer, moved);
}

void gamelayer::playCharacterThrow() {
    eng::Node* depth = getMemberNode(layout_contract::game::mGameCharDepth);
    if (!depth) return;
    for (eng::Node* child : depth->getChildren())
        if (auto* character = dynamic_cast<GameCharManager*>(child)) character->motionPlay();
}

void gamelayer::setColorBlindMarks(bool on) {
    ColorBlindMarks::setShown(on);
    if (bubbleLayer_)
        for (eng::Node* child : bubbleLayer_->getChildren())
            if (auto* bubble = dynamic_cast<GameBubbleManager*>(child))
                ColorBlindMarks::apply(
                    bubble, bubble->getBubbleColor() > 0 ? bubble->getBubbleColor() : bubble->getType());
    if (queue_) queue_->applyColorBlindMarks();
}

GameBubbleManager* gamelayer::addNewBubble(int type) {
    return field_ ? field_->addNewBubble(type) : nullptr;
}

void gamelayer::addDefaultBubbles() {
    if (!field_) return;
    field_->setLowSpecMode(SettingVal::isLowSpecModeOn());
    field_->addDefaultBubbles();
}

void gamelayer::crashProcess(GameBubbleManager* bubble, bool push) {
    if (field_) field_->crashProcess(bubble, push);
}

void gamelayer::afterCrashProcess() {
    if (!field_) return;
    // Read at each landing, so a setting changed during play reaches the next refill.
    field_->setLowSpecMode(SettingVal::isLowSpecModeOn());  // a refill may follow
    field_->afterCrashProcess();
    // Comes last because the pop search still asks the flight for the landed bubble, and because
    // clearing it removes one of the bars to the next shot.
    flight_.clearFlying();
}

void gamelayer::setFeverMode(bool on) {
    feverMode_ = on;
    if (records_) records_->setFeverMode(on);
}

// Play -------------------------------------------------------------------------------------------------

void gamelayer::trace(const char* step) {
    if (trace_) trace_->push_back(step);
}

void gamelayer::movingBubblesPositionUpdate(float dt) {
    if (!field_) return;
    // 1. The push-back of the bubbles around the last landing.
    trace("pushBack");
    field_->runPushBack();
    // 2. The combo timer; the fever timing joins it here.
    trace("combo");
    feverMode_ = fever_.updateFeverTiming(dt);
    if (combo_.update(dt, feverMode_, isLastShotMode())) fever_.onComboLapsed();
    // 3. The fired bubble: wind-up, flight and landing. A landing drops only the flight's own steps left
    // in this frame; the clock, coins, waves, fruits and the fever start still run in it.
    trace("flight");
    updateFlight(dt);
    // 4. The walk of a new bubble to the shooting point.
    trace("walk");
    queue_->updateWalk(dt);
    // 5. The fever starts once the gauge is full.
    trace("feverStart");
    fever_.checkFeverStart();
    feverMode_ = fever_.isActive();
    // 6. The field shift after a landing.
    trace("fieldShift");
    field_->moveField(dt);
    // 7. The gold coins.
    trace("goldCoins");
    combat_.updateGoldCoins(dt);
    // 8. Pop waves, then falling bubbles.
    trace("popWaves");
    records_->updatePopWaves(dt);
    trace("falling");
    records_->updateFalling(dt);
    // 9. The follow-ups of creature strikes, then a pending strike.
    trace("creatureStrike");
    strike_.updateStrike(dt, isTimeOver());
    // 10. The arriving fruits, then the records that have shown everything are dropped.
    trace("fruits");
    combat_.updateArrivingFruits(dt);
    trace("removeRecords");
    records_->removeFinished();
    // 11. The play clock.
    trace("clock");
    updateClock(dt);
    // 12. The monster attacks: outside the bonus stage and the tutorial, before time-over.
    if (!bonusStage_ && !tutorialGame_ && !isTimeOver()) {
        trace("monsterAttacks");
        combat_.updateMonsterAttacks(dt, boosts_.monsterAttackFactor());
    }
    // 13. The end of the game once the last shot has settled.
    trace("endCheck");
    checkGameEnd();
}

// A launch only adds its effects and lets the frame go on; an arrival handles the landing and
// answers true.
bool gamelayer::updateFlight(float dt) {
    switch (flight_.update(dt)) {
        case GameBubbleFlight::Progress::Launched:
            launchEffects();
            return false;
        case GameBubbleFlight::Progress::Arrived:
            landingProcess();
            return true;
        default:
            return false;
    }
}

void gamelayer::launchEffects() {
    if (shotFlash_) {
        shotFlash_->setVisible(true);
        shotFlash_->runTimeLine(kFlashTimeline);
    }
    SoundManager::Inst()->playEffect(kShotSound);
    if (eng::Node* shadow = getMemberNode(layout_contract::game::mBubbleShadow)) shadow->setVisible(false);
}

// Aiming and shooting ----------------------------------------------------------------------------------

eng::Vec2 gamelayer::inBubbleLayer(const eng::Node* marker) const {
    if (!marker) return eng::Vec2();
    // A child of the bubble layer is already in its coordinates; a marker elsewhere is converted
    // by way of world space.
    if (!bubbleLayer_ || marker->getParent() == bubbleLayer_.get()) return marker->getPosition();
    const eng::Node* parent = marker->getParent();
    eng::Vec2 world = parent ? parent->convertToWorldSpace(marker->getPosition()) : marker->getPosition();
    return bubbleLayer_->convertToNodeSpace(world);
}

void gamelayer::recordTouch(protocol::ReplayInput kind, const eng::TouchSet& touches) {
    const eng::Vec2 at = touches.front()->getLocation();
    replay_.record(kind, at.x, at.y);
}

// Uses the first touch only. The set must not be empty, which the callers check.
eng::Vec2 gamelayer::touchPoint(const eng::TouchSet& touches) const {
    const eng::Vec2 at = touches.front()->getLocation();
    return bubbleLayer_ ? bubbleLayer_->convertToNodeSpace(at) : at;
}

void gamelayer::onTouchesBegan(const eng::TouchSet& touches) {
    if (touches.empty()) return;
    if (oneButtonSpeed_ > 0) {  // a tap anywhere fires along the sweep
        fireOneButton();
        return;
    }
    recordTouch(protocol::ReplayInput::TouchBegan, touches);
    // A finger takes the aim over from the keys.
    keyAimUsed_ = false;
    keyPointerDown_ = false;
    pointerBegan(touchPoint(touches));
}

void gamelayer::onTouchesMoved(const eng::TouchSet& touches) {
    if (touches.empty() || oneButtonSpeed_ > 0) return;
    recordTouch(protocol::ReplayInput::TouchMoved, touches);
    pointerMoved(touchPoint(touches), kAimMinMove);
}

void gamelayer::onTouchesEnded(const eng::TouchSet& touches) {
    if (touches.empty() || oneButtonSpeed_ > 0) return;
    recordTouch(protocol::ReplayInput::TouchEnded, touches);
    pointerEnded(touchPoint(touches));
}

void gamelayer::pointerBegan(const eng::Vec2& at) {
    const GameTutorial::Answer a = tutorial_.touchBegan();
    if (a.hideGuide) setGuideShown(false);
    lastTouch_ = at;
    if (a.pass) touchBeganAt(lastTouch_);
}

void gamelayer::pointerMoved(const eng::Vec2& at, float minMove) {
    const GameTutorial::Answer a = tutorial_.touchMoved(at.distance(lastTouch_));
    lastTouch_ = at;
    if (a.pass) aimMovedTo(at, minMove);
}

void gamelayer::pointerEnded(const eng::Vec2& at) {
    const GameTutorial::Answer a = tutorial_.touchEnded();
    if (a.hideGuide) setGuideShown(false);
    if (a.showGuide) setGuideShown(true);
    if (a.pass)
        touchEndedAt(at);
    else
        touchCancelled();
}

void gamelayer::setGuideShown(bool on) {
    if (eng::Node* block = getMemberNode(layout_contract::game::mBlockLayer)) block->setVisible(on);
    if (eng::Node* hand = effectNode("TutorialHand")) hand->setVisible(on);
    if (on) centreSpotlight();
}

// The guide's light falls on what the hand asks for: the creature ball at the last step, else the hand
// and its words. The rest of the field stays dim but readable.
void gamelayer::centreSpotlight() {
    namespace member = layout_contract::game;
    eng::Node* block = getMemberNode(member::mBlockLayer);
    eng::Node* light = block ? block->getChildByTag(layout_contract::gamelayer_art::spotlightTag) : nullptr;
    if (!light) return;
    eng::Node* ball = getMemberNode(member::mCreatureBallFillObject);
    if (tutorial_.step() == 5 && ball) {
        light->setPosition(ball->getPosition() + eng::Vec2(0, 82));
    } else if (eng::Node* hand = effectNode("TutorialHand")) {
        light->setPosition(hand->getPosition() + eng::Vec2(0, 10));
    }
}

void gamelayer::onTouchesCancelled(const eng::TouchSet& touches) {
    if (!touches.empty()) recordTouch(protocol::ReplayInput::TouchCancelled, touches);
    touchCancelled();
}

bool gamelayer::isShotPossible() const {
    if (!inputEnabled_ || !field_ || flight_.flying() || field_->isMoving()) return false;
    GameBubbleManager* current = queue_->current();
    if (!current || !current->isReady()) return false;
    return !isTimeOver() || isLastShotMode();
}

void gamelayer::touchBeganAt(const eng::Vec2& at) {
    if (!field_ || at.y < field_->geometry().shotTouchLine || !isShotPossible()) return;
    aim_ = at;
    makeBubbleTrace(at);
}

void gamelayer::touchMovedAt(const eng::Vec2& at) {
    aimMovedTo(at, kAimMinMove);
}

void gamelayer::aimMovedTo(const eng::Vec2& at, float minMove) {
    if (!field_ || !inputEnabled_ || at.distance(aim_) < minMove) return;
    if (at.y >= field_->geometry().shotTouchLine && isShotPossible()) {
        aim_ = at;
        makeBubbleTrace(at);
    } else {
        hideBubbleTrace();
    }
}

void gamelayer::touchEndedAt(const eng::Vec2& at) {
    if (!field_ || !inputEnabled_) return;
    hideBubbleTrace();
    if (at.y < field_->geometry().shotTouchLine || !isShotPossible()) {
        // A release that does not fire forgets the aim, so a later tap cannot fire along a hidden line.
        aim_ = kNoAim;
        return;
    }
    if (aim_.x == kNoAim.x || aim_.y == kNoAim.y) makeBubbleTrace(at);  // a tap without a drag
    hideBubbleTrace();
    aim_ = kNoAim;
    if (trajectory_->path().empty()) return;  // an aim that never comes to rest fires nothing
    shotBounces_ = trajectory_->bounceCount();
    flight_.fire(queue_->takeCurrent(), trajectory_->path());
    playCharacterThrow();
    if (feel_) feel_->shotFired();
    if (flow_ == GamePhase::LastShot) flow_ = GamePhase::LastShotFired;
    if (!isTimeOver()) addReadyBubble();
}

void gamelayer::touchCancelled() {
    hideBubbleTrace();
    aim_ = kNoAim;
    keyPointerDown_ = false;
}

// Does not set aim_; the touch methods do that themselves when the point is to be remembered.
void gamelayer::makeBubbleTrace(const eng::Vec2& target) {
    if (!trajectory_) return;
    if (!trajectory_->make(inBubbleLayer(hittingPoint_.get()), target)) {
        hideBubbleTrace();
        return;
    }
    GameBubbleManager* current = queue_->current();
    // With no current bubble the dots take the look of type 1.
    traceDots_.show(trajectory_->path(), current ? current->getType() : 1);
}

void gamelayer::hideBubbleTrace() {
    traceDots_.hideBubbleTrace();
}

void gamelayer::addReadyBubble() {
    if (!queue_) return;
    queue_->setLowSpecMode(SettingVal::isLowSpecModeOn());
    queue_->addReadyBubble(isTimeOver());
}

// Landing ----------------------------------------------------------------------------------------------

void gamelayer::landingProcess() {
    GameBubbleManager* shot = flight_.flying();
    if (!shot || !field_) return;
    tutorialLanded();
    crashProcess(shot, true);
    GameAfterCrashInfo* record = records_->newRecord();
    if (!makePopBubbleGroup(record->popList)) {
        records_->discard(record);
        if (feel_) feel_->bubbleLanded(shot, false);
    } else {
        if (feel_) feel_->bubbleLanded(shot, true);
        eng::Vec2 groupCentre;
        for (const GameBubbleManager* b : record->popList) groupCentre = groupCentre + b->getPosition();
        groupCentre = groupCentre / static_cast<float>(record->popList.size());
        const size_t groupSize = record->popList.size();
        makeDropBubbleGroup(record->dropList);
        if (combo_.addPop()) missions_.combo20Count += 1;
        record->combo = combo_.combo();
        record->bounces = shotBounces_;
        record->getScore();
        if (!bonusStage_ && mainTop_) mainTop_->addScore(record->score);
        if (feel_) {
            feel_->groupScored(groupCentre, bonusStage_ ? 0 : record->score, record->combo, groupSize, record->dropList.size());
            feel_->dropStarted(record->dropList);
        }
        records_->append(record);
        record->popped += records_->popBubbleGroupPopProcess(record->popList, record->popped);
        if (!feverMode_) playPopNote(fever_.onScoringLanding());
    }
    afterCrashProcess();
}

void gamelayer::playPopNote(int index) {
    // Clamps to the eight notes: -1 plays note 0, and 9 plays note 7.
    const int note = std::min(std::max(index, 0), 7);
    SoundManager::Inst()->playEffect(SoundManager::kScaleEffects[note]);
}

// Called with the shot already linked in. The missions and the creature ball are told only when
// the group really pops.
bool gamelayer::makePopBubbleGroup(std::vector<GameBubbleManager*>& pop) {
    if (!field_ || !bubble_groups::makePopBubbleGroup(*field_, flight_.flying(), feverMode_, pop))
        return false;
    missions_.bubbleBlast += static_cast<int>(pop.size());
    if (pop.size() >= kBigBlastSize) missions_.bubble10Blast += 1;
    strike_.creatureBallReadyCheck(static_cast<int>(pop.size()));
    return true;
}

// Popped and fallen bubbles are judged as separate groups: 6 popped and 6 fallen add 12 to
// bubbleBlast but nothing to bubble10Blast, as neither group reaches 10.
void gamelayer::makeDropBubbleGroup(std::vector<GameBubbleManager*>& drop) {
    if (!field_) return;
    bubble_groups::makeDropBubbleGroup(*field_, drop);
    missions_.bubbleBlast += static_cast<int>(drop.size());
    if (drop.size() >= kBigBlastSize) missions_.bubble10Blast += 1;
    strike_.creatureBallReadyCheck(static_cast<int>(drop.size()));
}

// What popped and fallen bubbles hand on ----------------------------------------------------------------

void gamelayer::onFruitFrom(const eng::Vec2& from) {
    // Called by the shot records while they pop and drop bubbles; the floor combat takes the fruit
    // from here.
    combat_.onFruitFrom(from);
}

void gamelayer::onPoppedAboveField() {
    combat_.onPoppedAboveField();
}

void gamelayer::onBubblePopped(const eng::Vec2& at, int colour) {
    if (feel_) feel_->bubblePopped(at, colour);
}
