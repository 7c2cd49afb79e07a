#include "Classes/lobby/PopupReplayViewer.h"

#include <algorithm>
#include <cstdio>

#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/lobby/ReplayViewer.h"
#include "engine/scene/Director.h"

namespace L = layout_contract::replay_viewer;

namespace {

std::string clock(int frames) {
    const int seconds = std::max(0, frames) / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

PopupReplayViewer* PopupReplayViewer::create() {
    return eng::autoreleased(new PopupReplayViewer());
}

void PopupReplayViewer::onEnter() {
    DlgMessageBox::onEnter();
    // The game shows through: the panel dims nothing.
    if (auto* adapter = dynamic_cast<eng::LayerColor*>(getParent())) adapter->setOpacity(0);
    // Above the panel's own swallowing background, which was registered just now.
    eng::Director::instance().touchDispatcher().addTargetedDelegate(
        &seekTouches_, TouchPriorityManager::Inst()->getPriority(), true);
    seekTouches_.panel = this;
    touchRegistered_ = true;
    refresh();
}

void PopupReplayViewer::onExit() {
    if (touchRegistered_) eng::Director::instance().touchDispatcher().removeDelegate(&seekTouches_);
    touchRegistered_ = false;
    DlgMessageBox::onExit();
}

std::function<void(eng::Ref*)> PopupReplayViewer::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnPause) return [this](eng::Ref* sender) { onBtnPause(sender); };
    if (selectorName == L::onBtnSpeed) return [this](eng::Ref* sender) { onBtnSpeed(sender); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupReplayViewer::onBtnPause(eng::Ref* sender) {
    animatePress(sender, L::mLblPause);
    if (ReplayViewer* viewer = ReplayViewer::current()) viewer->setPaused(!viewer->paused());
    refresh();
}

void PopupReplayViewer::onBtnSpeed(eng::Ref* sender) {
    animatePress(sender, L::mLblSpeed);
    if (ReplayViewer* viewer = ReplayViewer::current()) viewer->cycleSpeed();
    refresh();
}

void PopupReplayViewer::onBtnClose(eng::Ref*) {
    // The scene switch takes the panel away with the viewer.
    if (ReplayViewer* viewer = ReplayViewer::current()) viewer->close();
}

int PopupReplayViewer::frameAt(eng::Vec2 world) const {
    const ReplayViewer* viewer = ReplayViewer::current();
    eng::Node* bar = getMemberNode(L::mSeekBar);
    if (!viewer || !bar) return -1;
    const eng::Vec2 at = bar->convertToNodeSpace(world);
    const eng::Size size = bar->getContentSize();
    // The bar's own height, with a finger's slack above and below.
    if (size.width <= 0 || at.y < -24 || at.y > size.height + 24) return -1;
    const float share = std::clamp(at.x / size.width, 0.0f, 1.0f);
    return static_cast<int>(share * viewer->frames());
}

bool PopupReplayViewer::seekBegan(eng::Touch* touch) {
    dragFrame_ = frameAt(touch->getLocation());
    return dragFrame_ >= 0;
}

void PopupReplayViewer::seekMoved(eng::Touch* touch) {
    const int frame = frameAt(touch->getLocation());
    if (frame >= 0) dragFrame_ = frame;
}

void PopupReplayViewer::seekEnded(eng::Touch* touch) {
    seekMoved(touch);
    if (ReplayViewer* viewer = ReplayViewer::current(); viewer && dragFrame_ >= 0) viewer->seek(dragFrame_);
    dragFrame_ = -1;
}

void PopupReplayViewer::visit(eng::Renderer& renderer, const eng::VisitState& state) {
    refresh();
    DlgMessageBox::visit(renderer, state);
}

void PopupReplayViewer::refresh() {
    const ReplayViewer* viewer = ReplayViewer::current();
    if (!viewer) return;
    const int shown =
        dragFrame_ >= 0 ? dragFrame_ : (viewer->seeking() ? viewer->seekTarget() : viewer->frame());
    node_content::setText(getMemberNode(L::mLblTime), clock(shown) + " / " + clock(viewer->frames()));
    node_content::setText(getMemberNode(L::mLblSpeed), std::to_string(viewer->speed()) + "x");
    node_content::setText(getMemberNode(L::mLblPause),
                          StringTable::String(viewer->paused() ? "str_replay_play" : "str_replay_pause"));
    const char* state = viewer->seeking() ? "str_replay_seeking" : (viewer->over() ? "str_replay_ended" : "");
    node_content::setText(getMemberNode(L::mLblState), *state ? StringTable::String(state) : std::string());
    if (eng::Node* fill = getMemberNode(L::mSeekFill)) {
        const float share =
            viewer->frames() > 0 ? std::clamp(float(shown) / viewer->frames(), 0.0f, 1.0f) : 0;
        fill->setScaleX(share);
    }
}
