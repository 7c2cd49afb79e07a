/*
 * Keeps nodes in a map keyed by name; assigning an existing name overwrites its entry, and lookups
 * never insert.
 */
#include "Classes/frame/MemberNodeMap.h"

#include "Classes/frame/FrameAssert.h"

void MemberNodeMap::assign(const std::string& name, eng::Node* node) {
    GF_ASSERT(node != nullptr, name.c_str());
    nodes_[name] = node;
}

eng::Node* MemberNodeMap::find(const std::string& name) const {
    auto it = nodes_.find(name);
    return it == nodes_.end() ? nullptr : it->second.get();
}
