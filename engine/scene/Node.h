// The retained scene graph. Children are ordered by z, then by the order they were added.
// Lifecycle: a node is "running" between onEnter (parent first, then its children) and onExit
// (children first, then the parent). Schedules and actions of a node wait while it is not running.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class Renderer;
class Touch;

/// What a visit carries down the tree.
struct VisitState {
    AffineTransform parentWorld;
    uint8_t parentOpacity = 255;
    Color3B parentColor = Color3B::white();
};

/// Base of everything on the stage; main thread only. A parent retains its children.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// An empty autoreleased node (every create() in the scene folder answers an autoreleased node).
    static Node* create() { return autoreleased(new Node()); }
    Node();
    ~Node() override;

    /// Class name as layouts and logs know it.
    virtual const char* className() const { return "Node"; }

    // Hierarchy ---------------------------------------------------------------------------------------
    /// Retains `child` and enters it when this node is running. Ignored for null, this node or a child that
    /// already has a parent. The one-argument form keeps the child's z; the tag and name forms set them.
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z, const std::string& name);
    /// Removes `child`; with `cleanup` its actions and schedules (and its subtree's) are stopped too.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    /// Moves a child to z `z`, last among its new equals; unknown children are ignored.
    void reorderChild(Node* child, int z);

    /// Direct children only: the first match, or null. Not owning.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Depth-first search of the subtree for the first node with `name`.
    Node* findDescendantByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// True when `other` is in this node's subtree.
    bool isAncestorOf(const Node* other) const;

    // Identity ----------------------------------------------------------------------------------------
    /// Identity accessors; setLocalZOrder re-sorts the node among its siblings.
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);
    /// An object the node keeps a reference to (a layout's timeline manager, say).
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }
    /// A raw pointer the node neither owns nor frees.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // Geometry ----------------------------------------------------------------------------------------
    /// Position of the anchor point in the parent's space, in points.
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    /// Anchor point as a fraction of the content size ((0.5, 0.5) is the centre); InPoints in points.
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a);
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    /// The untransformed size in points.
    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(const Size& s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The x scale (callers that use one scale keep both equal).
    float getScale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    /// Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);
    /// When set (layers), the position names the lower-left corner instead of the anchor point.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    /// An invisible node draws nothing of its subtree and its buttons ignore touches.
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    /// The node's rectangle in its parent's space.
    Rect getBoundingBox() const;

    // Colour and opacity (both cascade to the children) ----------------------------------------------
    /// The node's own opacity (0-255) and colour, before the ancestors'.
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    /// Opacity after the ancestors' (0-255).
    uint8_t getDisplayedOpacity() const;
    /// Colour after the ancestors' (component-wise product).
    Color3B getDisplayedColor() const;
    /// Whether this node passes its opacity and colour on to its children (on by default).
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

    // Transforms --------------------------------------------------------------------------------------
    /// Local to parent, local to world and back; world is the scene's space in design points.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    /// The touch's location in this node's space; the origin for a null touch.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// Whether a world point falls inside the node's content rectangle.
    bool containsWorldPoint(const Vec2& world) const;
    /// True when this node and every ancestor are visible.
    bool isVisibleOnStage() const;

    // Lifecycle ---------------------------------------------------------------------------------------
    /// Lifecycle hooks; overrides must call the base. onEnter also resumes the node's schedules and actions,
    /// onExit pauses them.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and schedules of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Scheduling --------------------------------------------------------------------------------------
    /// Calls update(dt) every frame while running. Lower priorities first.
    void scheduleUpdate(int priority = 0);
    /// Removes the per-frame update; timers stay.
    void unscheduleUpdate();
    /// The per-frame hook scheduleUpdate calls; does nothing by default.
    virtual void update(float dt);
    /// Calls `fn` every `interval` seconds (0: every frame), forever or `repeat` more times after a first
    /// call that comes after `delay`. The same key replaces the timer; timers wait while the node is not
    /// running.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    /// Calls `fn` once after `delay` seconds.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    /// unschedule/isScheduled by key; unscheduleAllCallbacks also removes the per-frame update.
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Pauses (resumes) this node's schedules and actions.
    void pause();
    void resume();

    // Actions -----------------------------------------------------------------------------------------
    /// Starts `action` on this node (the manager retains it) and returns it; it waits while the node is not
    /// running.
    Action* runAction(Action* action);
    /// Stopping calls the action's stop(); unknown actions and tags are ignored.
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    /// The first running action with `tag`, or null. Not owning.
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Drawing -----------------------------------------------------------------------------------------
    /// Draws the subtree: children with negative z, this node, then the rest.
    virtual void visit(Renderer& renderer, const VisitState& state);
    /// Draws this node alone, with its world transform and displayed colour and opacity.
    virtual void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, const Color3B& color);

protected:
    /// Hook for subclasses that must react after the transform changed (labels, scale-9).
    virtual void onContentSizeChanged() {}
    /// Makes the next transform query recompute.
    void markTransformDirty() { transformDirty_ = true; }
    /// The state handed to the children of this node during a visit.
    VisitState childState(const VisitState& state, const AffineTransform& world) const;
    /// Visits the children with negative z (`negative`) or the others.
    void visitChildren(Renderer& renderer, const VisitState& childVisit, bool negative);

private:
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);

    std::vector<Node*> children_;  // each retained
    Node* parent_ = nullptr;       // not owning
    int tag_ = kInvalidTag;
    std::string name_;
    int z_ = 0;
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    bool running_ = false;
};

}  // namespace eng
