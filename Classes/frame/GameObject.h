// The base of layout-backed nodes that are not full screens (popups, panels, play-field parts): it binds
// its layout's named nodes, hears its timelines and shows its system-font labels in the game's font.
#pragma once

#include <functional>
#include <string>

#include "Classes/frame/MemberNodeMap.h"
#include "Classes/server/FBManagerHandler.h"
#include "Classes/server/ServerRequestHandler.h"
#include "engine/input/Touch.h"
#include "engine/layout/LayoutInterfaces.h"
#include "engine/scene/Node.h"

namespace eng {
class TimelineManager;
}

class GameObject : public eng::Node,
                   public eng::MemberAssigner,
                   public eng::SelectorResolver,
                   public eng::TimelineDelegate,
                   public eng::TargetedTouchDelegate {
  public:
    static GameObject* create();
    GameObject();
    ~GameObject() override;
    const char* className() const override { return "GameObject"; }

    /// Becomes the delegate of its layout's timelines and switches its labels to the game's font.
    void onEnter() override;
    /// Detaches from and drops its layout's timelines.
    void onExit() override;

    /// The game's per-frame step, handed down to every child that is a GameObject.
    virtual void updateGame(float dt);

    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;
    /// Resolves menu selectors, then control selectors.
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref* target,
                                                     const std::string& selectorName) override;
    /// Menu-item selectors: none by default.
    virtual std::function<void(eng::Ref*)> onResolveMenuSelector(const std::string& selectorName);
    /// Control-button selectors: none by default.
    virtual std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName);
    void completedAnimationSequenceNamed(const std::string& name) override;
    bool onTouchBegan(eng::Touch* touch) override;

    /// Plays the named timeline of its layout, when it has one.
    virtual void changeAnimation(const std::string& name);
    /// Sets `font` on every system-font label in the subtree of `node`.
    virtual void changeFont(eng::Node* node, const std::string& font);

    /// The node bound as `name`, or null without a word (optional members; GF_MEMBER for needed ones).
    eng::Node* getMemberNode(const std::string& name) const { return members_.find(name); }
    const MemberNodeMap& members() const { return members_; }
    /// Its layout's timelines (its user object), or null.
    eng::TimelineManager* timelineManager() const;

  protected:
    MemberNodeMap members_;
};

/// A GameObject that takes part in the server exchange and the Facebook results while on the stage.
class NetworkGameObject : public GameObject, public ServerRequestHandler, public FBManagerHandler {
  public:
    static NetworkGameObject* create();
    const char* className() const override { return "NetworkGameObject"; }
    void onEnter() override;
    void onExit() override;
};

/// A GameObject that hides itself when any of its timelines completes (one-shot effects).
class GameObjectAutoHide : public GameObject {
  public:
    static GameObjectAutoHide* create();
    const char* className() const override { return "GameObjectAutoHide"; }
    void completedAnimationSequenceNamed(const std::string& name) override;
};
