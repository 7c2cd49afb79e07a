// "File": {"class": "File", "file": "other.ccbi", ...} reads the other layout with the same owner and
// puts its root in this entry's place; the entry's common keys are applied over that root, which keeps
// the timeline manager of its own file. A missing, broken or cyclic embed skips the entry.
#pragma once

#include "engine/layout/NodeLoader.h"

namespace eng {

class FileNodeLoader : public NodeLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
    bool onHandleProperty(Node* node, const std::string& name, const Value& value, ReadContext& ctx) override;
};

}  // namespace eng
