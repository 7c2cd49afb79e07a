#include "Classes/game/gamelayer.h"

#include "Classes/data/SettingVal.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/FrameAssert.h"
#include "Classes/game/GameBubbleManager.h"

gamelayer* gamelayer::create() {
    return eng::autoreleased(new gamelayer());
}

gamelayer::gamelayer() = default;

gamelayer::~gamelayer() = default;

void gamelayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::Game);
    initBubbleField();
    addDefaultBubbles();
}

void gamelayer::onExit() {
    BaseLayer::onExit();
}

bool gamelayer::onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) {
    if (name == "bubbleLayer") {
        GF_ASSERT(node, "bubbleLayer");
        bubbleLayer_ = node;
        field_.reset();
        return true;
    }
    if (name == "mObjectEffectDepth") {
        GF_ASSERT(node, "mObjectEffectDepth");
        objectEffectDepth_ = node;
        return true;
    }
    return BaseLayer::onAssignMember(target, name, node);
}

void gamelayer::initBubbleField() {
    GF_ASSERT(bubbleLayer_, "layout member bubbleLayer");
    if (!bubbleLayer_) return;
    if (!field_)
        field_ =
            std::make_unique<GameBubbleField>(bubbleLayer_.get(), BubbleFieldGeometry::fromDataManager());
    field_->resetForGame();
    defaultBlowPool_.fill(bubbleLayer_.get(), kDefaultBlowFile, kDefaultBlowCount);
    GF_ASSERT(objectEffectDepth_, "layout member mObjectEffectDepth");
    if (objectEffectDepth_) fruitBlowPool_.fill(objectEffectDepth_.get(), kFruitBlowFile, kFruitBlowCount);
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
}
