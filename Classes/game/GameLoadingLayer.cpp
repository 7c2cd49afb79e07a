#include "Classes/game/GameLoadingLayer.h"

#include "Classes/frame/Constants.h"
#include "Classes/frame/ScreenFlow.h"

namespace {
constexpr const char* kDoneKey = "GameLoadingLayer.done";
}

GameLoadingLayer* GameLoadingLayer::create() {
    return eng::autoreleased(new GameLoadingLayer());
}

void GameLoadingLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::GameLoading);
    scheduleOnce([](float) { ScreenFlow::toGameFromLoading(); }, kTipSeconds, kDoneKey);
}

void GameLoadingLayer::onExit() {
    unschedule(kDoneKey);
    BaseLayer::onExit();
}
