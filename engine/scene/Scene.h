// The root of what is on the stage. Sized to the design resolution.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

/// What the Director runs; build one, add layers, hand it to runWithScene or replaceScene.
class Scene : public Node {
public:
    static Scene* create() { return autoreleased(new Scene()); }
    Scene();
    const char* className() const override { return "Scene"; }
};

}  // namespace eng
