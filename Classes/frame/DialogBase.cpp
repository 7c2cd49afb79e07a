#include "Classes/frame/DialogBase.h"

#include <algorithm>

#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/PopupMotion.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "engine/action/EaseActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Director.h"
#include "engine/scene/ScrollView.h"

DialogBaseAdapter* DialogBaseAdapter::create() {
    return eng::autoreleased(new DialogBaseAdapter());
}

DialogBaseAdapter::DialogBaseAdapter() : eng::LayerColor(eng::Color4B(0, 0, 0, kDimOpacity)) {
    setContentSize(eng::Size(Constants::Define::ScreenWidth, Constants::Define::ScreenHeight));
}

DialogBaseAdapter::~DialogBaseAdapter() {
    unregisterTouch();
}

void DialogBaseAdapter::registerTouch() {
    // Drops the earlier registration first, so that the adapter is not listed twice and repeated
    // calls only renew its priority.
    unregisterTouch();
    priority_ = TouchPriorityManager::Inst()->getPriority();
    eng::Director::instance().touchDispatcher().addTargetedDelegate(this, priority_, true);
    registered_ = true;
}

void DialogBaseAdapter::unregisterTouch() {
    // The destructor also comes through here, possibly when the director is already gone; the
    // check avoids asking for it then.
    if (registered_ && eng::Director::exists())
        eng::Director::instance().touchDispatcher().removeDelegate(
            static_cast<eng::TargetedTouchDelegate*>(this));
    registered_ = false;
}

DialogBase* DialogBaseAdapter::showDialog(eng::Node* parent, const std::string& file) {
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setColor(eng::Color3B(0, 0, 0));
    setOpacity(kDimOpacity);
    registerTouch();
    mainLayer_ = parent;
    auto* dialog = dynamic_cast<DialogBase*>(RegisterNodeLoader::Inst()->loadNodeFromLayout(file));
    if (dialog) {
        dialog->setAdapter(this);
        addChild(dialog);
        dialog->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        dialog->setPosition(Utils::ccpPercent(50, 50));
    }
    popup_motion::playEnter(this, dialog, kDimOpacity);
    if (parent) {
        // On top of the parent's own parts even where they sit at raised z-orders (the play field's top
        // bar and gauges); among z 0 siblings it simply comes last, as before.
        int top = 0;
        for (eng::Node* sibling : parent->getChildren()) top = std::max(top, sibling->getLocalZOrder());
        parent->addChild(this, top);
    }
    return dialog;
}

void DialogBaseAdapter::hideDialog() {
    if (!mainLayer_) return;
    unregisterTouch();
    // Often called from a button of the popup itself: keep the tree alive until the frame ends.
    retain();
    autorelease();
    eng::Node* parent = getParent();
    const int z = getLocalZOrder();
    DialogBase* dialog = nullptr;
    for (eng::Node* child : getChildren())
        if (auto* found = dynamic_cast<DialogBase*>(child)) dialog = found;
    removeFromParent(true);
    popup_motion::playExit(parent, this, dialog, z);
    mainLayer_ = nullptr;
}

bool DialogBaseAdapter::onTouchBegan(eng::Touch*) {
    // Claims the touch without testing its position; as the delegate was added as a swallowing
    // one, the nodes beneath the popup do not hear it.
    return true;
}

void DialogBase::onEnter() {
    NetworkGameObject::onEnter();
    BackBtnManager::Inst()->pushHandler(this);
    raiseButtons();
}

void DialogBase::onExit() {
    NetworkGameObject::onExit();
    BackBtnManager::Inst()->popHandler(this);
}

eng::ControlButton* DialogBase::getButton(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second.get();
}

void DialogBase::raiseButtons() {
    for (auto& entry : buttons_)
        if (entry.second) entry.second->setTouchPriority(TouchPriorityManager::Inst()->getPriority());
    raiseUnnamedButtons(this);
}

void DialogBase::raiseUnnamedButtons(eng::Node* node) {
    for (eng::Node* child : node->getChildren()) {
        // A popup opened inside this one raises its own; the rows of a list hear taps through their table.
        if (dynamic_cast<DialogBase*>(child) || dynamic_cast<eng::ScrollView*>(child)) continue;
        auto* button = dynamic_cast<eng::ControlButton*>(child);
        bool named = false;
        // The named buttons already got their priority from raiseButtons, so they are passed over
        // here. The search still goes on into their children.
        for (const auto& entry : buttons_) named = named || entry.second.get() == button;
        if (button && !named) button->setTouchPriority(TouchPriorityManager::Inst()->getPriority());
        raiseUnnamedButtons(child);
    }
}
