#include "engine/layout/internal/SceneLoader.h"

#include "engine/scene/Scene.h"

namespace eng {

Node* SceneLoader::createNode(const Value&, ReadContext&) {
    return Scene::create();
}

}  // namespace eng
