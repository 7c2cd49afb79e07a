// The engine gallery: one screen that exercises every drawing feature of the engine (sprites from the
// generated sheets, transforms, cascading colour and opacity, nested clipping, system-font and
// bitmap-font labels, a scale-9 panel, a button). It is the renderer's visual check (`--gallery`) and
// the reference picture of the golden-image test.
#pragma once

#include "engine/scene/Scene.h"

namespace host {

/// Builds the gallery scene. The picture after N headless frames is the same on every run.
eng::Scene* createGalleryScene();

}  // namespace host
