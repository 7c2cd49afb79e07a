/*
 * Ties a screen's time on the stage to the process-wide services. onEnter records the layer as
 * running, starts its tick and registers it for the back key and as a screen handler; onExit
 * withdraws these again. The screen names and the running layer are static, so they are shared by
 * all screens.
 */
#include "Classes/frame/BaseLayer.h"

#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/FrameTick.h"
#include "Classes/frame/WaitPanel.h"
#include "engine/scene/TextureCache.h"

std::string BaseLayer::CurrLayer;
std::string BaseLayer::PrevLayer;
BaseLayer* BaseLayer::CurrRunningLayer = nullptr;

BaseLayer* BaseLayer::create() {
    return eng::autoreleased(new BaseLayer());
}

BaseLayer::BaseLayer() = default;

BaseLayer::~BaseLayer() {
    // The comparison matters: another layer may have become the running one already, and its entry
    // must survive.
    if (CurrRunningLayer == this) CurrRunningLayer = nullptr;
}

void BaseLayer::setLayerName(const std::string& name) {
    // Setting "lobby" after "title" leaves PrevLayer at "title"; setting the same name twice makes
    // both equal.
    PrevLayer = CurrLayer;
    CurrLayer = name;
}

void BaseLayer::resetScreenBookkeeping() {
    CurrLayer.clear();
    PrevLayer.clear();
    CurrRunningLayer = nullptr;
}

void BaseLayer::onEnter() {
    eng::Layer::onEnter();
    setRunningLayer(this);
    scheduleUpdate();
    setKeypadEnabled(true);
    BackBtnManager::Inst()->pushHandler(this);
    frame_tick::registerScreenHandlers(this, this);
    WaitPanel::Inst()->showWaitScreen(false);
}

void BaseLayer::onExit() {
    eng::Layer::onExit();
    unscheduleUpdate();
    setUserObject(nullptr);
    BackBtnManager::Inst()->popHandler(this);
    frame_tick::deregisterScreenHandlers(this, this);
    WaitPanel::Inst()->showWaitScreen(false);
    // A layer that leaves is never the one popups attach to.
    if (CurrRunningLayer == this) CurrRunningLayer = nullptr;
    eng::TextureCache::instance().removeUnusedTextures();
}

void BaseLayer::update(float dt) {
    frame_tick::tickServices(dt);
}

void BaseLayer::keyBackClicked() {
    eng::Layer::keyBackClicked();
    // Goes through the stack, not straight to this layer, so a popup pushed later answers first.
    BackBtnManager::Inst()->process();
}

bool BaseLayer::onAssignMember(eng::Ref*, const std::string& name, eng::Node* node) {
    members_.assign(name, node);
    return true;
}

std::function<void(eng::Ref*)> BaseLayer::onResolveSelector(eng::Ref*, const std::string&) {
    return {};
}
