// "Scene": a scene node with the common keys.
#pragma once

#include "engine/layout/NodeLoader.h"

namespace eng {

class SceneLoader : public NodeLoader {
  public:
    Node* createNode(const Value& description, ReadContext& ctx) override;
};

}  // namespace eng
