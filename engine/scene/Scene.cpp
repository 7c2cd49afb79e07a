/*
 * Builds a scene that is window-sized and centre-anchored, yet positioned by its corner.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace eng {

Scene::Scene() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::instance().getWinSize());
}

}  // namespace eng
