// The named nodes a layout binds into its owner: each stored node is retained, a replaced one released.
#pragma once

#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class MemberNodeMap {
  public:
    /// Stores `node` under `name` (null is stored too, after an assertion message in the error log).
    void assign(const std::string& name, eng::Node* node);
    /// The node bound as `name`; null when none (no message: callers that need it assert themselves).
    eng::Node* find(const std::string& name) const;
    bool contains(const std::string& name) const { return nodes_.count(name) != 0; }
    size_t size() const { return nodes_.size(); }
    void clear() { nodes_.clear(); }

  private:
    std::map<std::string, eng::RefPtr<eng::Node>> nodes_;
};

/// The member `name` of `map` as a T; a missing member or one of another class writes an assertion
/// message naming the caller's file and line to the error log and answers null.
template <class T>
T* memberAs(const MemberNodeMap& map, const std::string& name, const char* file, int line) {
    eng::Node* node = map.find(name);
    T* typed = dynamic_cast<T*>(node);
    if (!typed)
        eng::logFormat(eng::LogLevel::Error, "Assert", "Assertion failed: layout member '%s' %s at %s:%d",
                       name.c_str(), node ? "has another class" : "is missing", file, line);
    return typed;
}
