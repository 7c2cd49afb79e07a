#include "Classes/game/gamelayer.h"

#include <algorithm>

#include "Classes/data/DataManager.h"
#include "Classes/data/SettingVal.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/FrameAssert.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/BubbleGroups.h"
#include "Classes/game/BubbleTrajectory.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "bridge/SoundManager.h"

namespace {
// A bubble group counts as a "10-bubble blast" from this size on.
constexpr size_t kBigBlastSize = 10;
constexpr const char* kFlashTimeline = "play_and_remove";
const eng::Vec2 kNoAim(-1, -1);
}  // namespace

gamelayer* gamelayer::create() {
    return eng::autoreleased(new gamelayer());
}

gamelayer::gamelayer() {
    setTouchEnabled(true);
}

gamelayer::~gamelayer() = default;

void gamelayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Game);
    initBubbleField();
    addDefaultBubbles();
    addReadyBubble();
    // The start of a game (its countdown, items and tutorial) goes before this once game flow has it.
    gameRealStart();
}

void gamelayer::onExit() {
    unschedule(kUpdateKey);
    BaseLayer::onExit();
}

bool gamelayer::onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) {
    if (name == layout_contract::game::bubbleLayer) {
        GF_ASSERT(node, "bubbleLayer");
        bubbleLayer_ = node;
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
    feverCounter_ = 0;
    inputEnabled_ = false;
    timeOver_ = false;
    lastShotMode_ = false;
    lastShotFired_ = false;
    setFeverMode(false);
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
    field_->setLowSpecMode(SettingVal::isLowSpecModeOn());  // a refill may follow
    field_->afterCrashProcess();
    flight_.clearFlying();
}

void gamelayer::setFeverMode(bool on) {
    feverMode_ = on;
    if (records_) records_->setFeverMode(on);
}

// Play -------------------------------------------------------------------------------------------------

void gamelayer::gameRealStart() {
    schedule([this](float dt) { movingBubblesPositionUpdate(dt); }, 0, kUpdateKey);
    inputEnabled_ = true;
}

void gamelayer::movingBubblesPositionUpdate(float dt) {
    if (!field_) return;
    // 1. The push-back of the bubbles around the last landing.
    field_->runPushBack();
    // 2. The combo timer; the fever timing joins it here.
    if (combo_.update(dt, feverMode_, lastShotMode_)) feverCounter_ = 0;  // the fever gauge shows 0 here
    // 3. The fired bubble: wind-up, flight and landing. A landing ends this frame.
    if (updateFlight(dt)) return;
    // 4. The walk of a new bubble to the shooting point.
    queue_->updateWalk(dt);
    // 5. (The fever start check goes here.)
    // 6. The field shift after a landing.
    field_->moveField(dt);
    // 7. (The falling gold coins go here.)
    // 8. Pop waves, then falling bubbles.
    records_->updatePopWaves(dt);
    records_->updateFalling(dt);
    // 9. (The follow-ups of creature strikes go here.)
    // 10. (The arriving fruits go here, before) the records that have shown everything are dropped.
    records_->removeFinished();
    // 11.-13. (The play clock, the monster attacks and the end check of the game go here.)
}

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
    if (!bubbleLayer_ || marker->getParent() == bubbleLayer_.get()) return marker->getPosition();
    const eng::Node* parent = marker->getParent();
    eng::Vec2 world = parent ? parent->convertToWorldSpace(marker->getPosition()) : marker->getPosition();
    return bubbleLayer_->convertToNodeSpace(world);
}

eng::Vec2 gamelayer::touchPoint(const eng::TouchSet& touches) const {
    const eng::Vec2 at = touches.front()->getLocation();
    return bubbleLayer_ ? bubbleLayer_->convertToNodeSpace(at) : at;
}

void gamelayer::onTouchesBegan(const eng::TouchSet& touches) {
    if (!touches.empty()) touchBeganAt(touchPoint(touches));
}

void gamelayer::onTouchesMoved(const eng::TouchSet& touches) {
    if (!touches.empty()) touchMovedAt(touchPoint(touches));
}

void gamelayer::onTouchesEnded(const eng::TouchSet& touches) {
    if (!touches.empty()) touchEndedAt(touchPoint(touches));
}

void gamelayer::onTouchesCancelled(const eng::TouchSet&) {
    touchCancelled();
}

bool gamelayer::isShotPossible() const {
    if (!inputEnabled_ || !field_ || flight_.flying() || field_->isMoving()) return false;
    GameBubbleManager* current = queue_->current();
    if (!current || !current->isReady()) return false;
    return !timeOver_ || lastShotMode_;
}

void gamelayer::touchBeganAt(const eng::Vec2& at) {
    if (!field_ || at.y < field_->geometry().shotTouchLine || !isShotPossible()) return;
    aim_ = at;
    makeBubbleTrace(at);
}

void gamelayer::touchMovedAt(const eng::Vec2& at) {
    if (!field_ || !inputEnabled_ || at.distance(aim_) < kAimMinMove) return;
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
    // (The character's throw motion starts here.)
    shotBounces_ = trajectory_->bounceCount();
    flight_.fire(queue_->takeCurrent(), trajectory_->path());
    if (lastShotMode_) lastShotFired_ = true;
    if (!timeOver_) addReadyBubble();
}

void gamelayer::touchCancelled() {
    hideBubbleTrace();
    aim_ = kNoAim;
}

void gamelayer::makeBubbleTrace(const eng::Vec2& target) {
    if (!trajectory_) return;
    if (!trajectory_->make(inBubbleLayer(hittingPoint_.get()), target)) {
        hideBubbleTrace();
        return;
    }
    GameBubbleManager* current = queue_->current();
    traceDots_.show(trajectory_->path(), current ? current->getType() : 1);
}

void gamelayer::hideBubbleTrace() {
    traceDots_.hideBubbleTrace();
}

void gamelayer::addReadyBubble() {
    if (!queue_) return;
    queue_->setLowSpecMode(SettingVal::isLowSpecModeOn());
    queue_->addReadyBubble(timeOver_);
}

// Landing ----------------------------------------------------------------------------------------------

void gamelayer::landingProcess() {
    GameBubbleManager* shot = flight_.flying();
    if (!shot || !field_) return;
    // (The in-game tutorial advances here.)
    crashProcess(shot, true);
    GameAfterCrashInfo* record = records_->newRecord();
    if (!makePopBubbleGroup(record->popList)) {
        records_->discard(record);
    } else {
        makeDropBubbleGroup(record->dropList);
        if (combo_.addPop()) missions_.combo20Count += 1;
        record->combo = combo_.combo();
        record->bounces = shotBounces_;
        record->getScore();  // (outside the bonus stage the score display adds record->score here)
        records_->append(record);
        record->popped += records_->popBubbleGroupPopProcess(record->popList, record->popped);
        if (!feverMode_) playPopNote();
    }
    afterCrashProcess();
}

void gamelayer::playPopNote() {
    // The fever gauge keeps the counter within the eight notes; the index is held there as well.
    const int note = std::min(std::max(feverCounter_, 0), 7);
    SoundManager::Inst()->playEffect(SoundManager::kScaleEffects[note]);
    ++feverCounter_;  // (the fever gauge shows the new count here)
}

bool gamelayer::makePopBubbleGroup(std::vector<GameBubbleManager*>& pop) {
    if (!field_ || !bubble_groups::makePopBubbleGroup(*field_, flight_.flying(), feverMode_, pop))
        return false;
    missions_.bubbleBlast += static_cast<int>(pop.size());
    if (pop.size() >= kBigBlastSize) missions_.bubble10Blast += 1;
    // (The creature-ball gauge counts pop.size() here.)
    return true;
}

void gamelayer::makeDropBubbleGroup(std::vector<GameBubbleManager*>& drop) {
    if (!field_) return;
    bubble_groups::makeDropBubbleGroup(*field_, drop);
    missions_.bubbleBlast += static_cast<int>(drop.size());
    if (drop.size() >= kBigBlastSize) missions_.bubble10Blast += 1;
    // (The creature-ball gauge counts drop.size() here.)
}

// What popped and fallen bubbles hand on ----------------------------------------------------------------

void gamelayer::onFruitFrom(const eng::Vec2&) {
    // The fruit's flight to the monster of the floor starts here.
}

void gamelayer::onPoppedAboveField() {
    // The direct hit on the monster (skipped while the floor changes) and one gold go here.
}
