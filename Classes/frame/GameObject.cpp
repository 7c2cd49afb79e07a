/*
 * Implements the node base that layouts attach their names, selectors and timelines to. The
 * timeline manager travels as the node's user object: onEnter() makes this node its delegate, and
 * onExit() detaches and drops it. Frame steps pass from parent to child through updateGame(). The
 * network variant adds handler registration around the same enter and exit pair.
 */
#include "Classes/frame/GameObject.h"

#include "Classes/frame/Constants.h"
#include "Classes/frame/FrameTick.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Label.h"

GameObject* GameObject::create() {
    return eng::autoreleased(new GameObject());
}

GameObject::GameObject() = default;

GameObject::~GameObject() {
    // Checks first, so that a delegate set by someone else is left in place.
    if (eng::TimelineManager* manager = timelineManager())
        if (manager->getDelegate() == this) manager->setDelegate(nullptr);
}

eng::TimelineManager* GameObject::timelineManager() const {
    return dynamic_cast<eng::TimelineManager*>(getUserObject());
}

void GameObject::onEnter() {
    eng::Node::onEnter();
    if (eng::TimelineManager* manager = timelineManager()) manager->setDelegate(this);
    changeFont(this, Constants::Define::FontName);
}

void GameObject::onExit() {
    eng::Node::onExit();
    if (eng::TimelineManager* manager = timelineManager())
        if (manager->getDelegate() == this) manager->setDelegate(nullptr);
    // From here timelineManager() answers null, so changeAnimation() does nothing after the node
    // has left the stage.
    setUserObject(nullptr);
}

void GameObject::updateGame(float dt) {
    // A child may leave during its step; walk a copy that keeps them alive.
    std::vector<eng::RefPtr<eng::Node>> children(getChildren().begin(), getChildren().end());
    // Recursion stops at a child that is not a GameObject, so a GameObject below a plain node gets
    // no step from here.
    for (const eng::RefPtr<eng::Node>& child : children)
        if (auto* object = dynamic_cast<GameObject*>(child.get())) object->updateGame(dt);
}

bool GameObject::onAssignMember(eng::Ref*, const std::string& name, eng::Node* node) {
    members_.assign(name, node);
    return true;
}

std::function<void(eng::Ref*)> GameObject::onResolveSelector(eng::Ref*, const std::string& selectorName) {
    // An empty function counts as unresolved and lets the control resolver try.
    if (auto fn = onResolveMenuSelector(selectorName)) return fn;
    return onResolveControlSelector(selectorName);
}

std::function<void(eng::Ref*)> GameObject::onResolveMenuSelector(const std::string&) {
    return {};
}

std::function<void(eng::Ref*)> GameObject::onResolveControlSelector(const std::string&) {
    return {};
}

void GameObject::completedAnimationSequenceNamed(const std::string&) {}

bool GameObject::onTouchBegan(eng::Touch*) {
    return false;
}

void GameObject::changeAnimation(const std::string& name) {
    if (eng::TimelineManager* manager = timelineManager()) manager->runAnimationsForSequenceNamed(name);
}

void GameObject::changeFont(eng::Node* node, const std::string& font) {
    if (!node) return;
    for (eng::Node* child : node->getChildren()) changeFont(child, font);
    if (auto* label = dynamic_cast<eng::Label*>(node)) label->setFontName(font);
}

NetworkGameObject* NetworkGameObject::create() {
    return eng::autoreleased(new NetworkGameObject());
}

void NetworkGameObject::onEnter() {
    GameObject::onEnter();
    frame_tick::registerScreenHandlers(this, this);
}

void NetworkGameObject::onExit() {
    GameObject::onExit();
    frame_tick::deregisterScreenHandlers(this, this);
}

GameObjectAutoHide* GameObjectAutoHide::create() {
    return eng::autoreleased(new GameObjectAutoHide());
}

// Ignores which timeline ended; showing the node again is left to its user.
void GameObjectAutoHide::completedAnimationSequenceNamed(const std::string&) {
    setVisible(false);
}
