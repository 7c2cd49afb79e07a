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

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create() { return autoreleased(new Node()); }
    Node();
    ~Node() override;

    /// Class name as layouts and logs know it.
    virtual const char* className() const { return "Node"; }

    // Hierarchy ---------------------------------------------------------------------------------------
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
    void reorderChild(Node* child, int z);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Depth-first search of the subtree for the first node with `name`.
    Node* findDescendantByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isAncestorOf(const Node* other) const;

    // Identity ----------------------------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);
    /// An object the node keeps a reference to (a layout's timeline manager, say).
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // Geometry ----------------------------------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a);
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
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
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    /// The node's rectangle in its parent's space.
    Rect getBoundingBox() const;

    // Colour and opacity (both cascade to the children) ----------------------------------------------
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    /// Opacity after the ancestors' (0-255).
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

    // Transforms --------------------------------------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// Whether a world point falls inside the node's content rectangle.
    bool containsWorldPoint(const Vec2& world) const;
    /// True when this node and every ancestor are visible.
    bool isVisibleOnStage() const;

    // Lifecycle ---------------------------------------------------------------------------------------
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
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Pauses (resumes) this node's schedules and actions.
    void pause();
    void resume();

    // Actions -----------------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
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
    void markTransformDirty() { transformDirty_ = true; }
    /// The state handed to the children of this node during a visit.
    VisitState childState(const VisitState& state, const AffineTransform& world) const;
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
