// The hooks a layout's owner (or its root) and its nodes implement to hear from the reader and from
// the timeline manager. A class takes part by deriving from the interface next to its node or Ref
// base; the reader finds the interface with dynamic_cast.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"

namespace eng {

class Node;
class Ref;
class TimelineManager;

/// Receives every named node of a layout: the owner passed to the reader, else the layout's root.
class MemberAssigner {
  public:
    virtual ~MemberAssigner() = default;
    /// `target` is the object the reader offers to (this owner or root). Answer whether it was taken.
    virtual bool onAssignMember(Ref* target, const std::string& name, Node* node) = 0;
};

/// Turns a selector name from a layout ("onBtnOk") into a callable.
class SelectorResolver {
  public:
    virtual ~SelectorResolver() = default;
    /// An empty function means "not mine": the reader logs one Warn and leaves the control unconnected.
    virtual std::function<void(Ref* sender)> onResolveSelector(Ref* target,
                                                               const std::string& selectorName) = 0;
};

/// Receives the "properties" of a node: the node itself when it implements this, else the owner (or root).
class CustomPropertyReceiver {
  public:
    virtual ~CustomPropertyReceiver() = default;
    virtual void onAssignCustomProperty(const std::string& name, const Value& value) = 0;
};

/// Told once the whole layout is read: members bound, timelines built, autoplay started.
class NodeLoadedListener {
  public:
    virtual ~NodeLoadedListener() = default;
    /// `root` is the root of the layout file the node came from, `manager` that file's timelines.
    virtual void onNodeLoaded(Node* root, TimelineManager* manager) = 0;
};

/// Hears every timeline completion by name.
class TimelineDelegate {
  public:
    virtual ~TimelineDelegate() = default;
    /// Called on the main thread after the timeline `name` reached its end, before its "next" starts.
    virtual void completedAnimationSequenceNamed(const std::string& name) = 0;
};

}  // namespace eng
