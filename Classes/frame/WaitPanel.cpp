/*
 * Keeps at most one wait node on the screen: the old one is taken off first, so showing twice
 * replaces it, and without a running layer or a readable layout none is shown.
 */
#include "Classes/frame/WaitPanel.h"

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/RegisterNodeLoader.h"

WaitPanel* WaitPanel::Inst() {
    static WaitPanel* instance = new WaitPanel();
    return instance;
}

void WaitPanel::showWaitScreen(bool show) {
    if (current_) {
        current_->removeFromParent(true);
        current_.reset();
    }
    if (!show) return;
    BaseLayer* layer = BaseLayer::getRunningLayer();
    if (!layer) return;
    eng::Node* node = RegisterNodeLoader::Inst()->loadNodeFromLayout(kLayoutFile);
    if (!node) return;
    node->setPosition(Constants::Define::ScreenWidth / 2.0f, Constants::Define::ScreenHeight / 2.0f);
    layer->addChild(node);
    current_ = node;
}
