#include "engine/layout/NodeLoaderLibrary.h"

#include "engine/layout/internal/ClippingLayerLoader.h"
#include "engine/layout/internal/ControlButtonLoader.h"
#include "engine/layout/internal/EditBoxLoader.h"
#include "engine/layout/internal/FileNodeLoader.h"
#include "engine/layout/internal/LabelBMFontLoader.h"
#include "engine/layout/internal/LabelLoader.h"
#include "engine/layout/internal/LayerColorLoader.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/internal/MenuItemImageLoader.h"
#include "engine/layout/internal/MenuItemLabelLoader.h"
#include "engine/layout/internal/MenuItemSpriteLoader.h"
#include "engine/layout/internal/MenuLoader.h"
#include "engine/layout/internal/Scale9SpriteLoader.h"
#include "engine/layout/internal/SceneLoader.h"
#include "engine/layout/internal/ScrollViewLoader.h"
#include "engine/layout/internal/SpriteLoader.h"
#include "engine/layout/internal/TableViewLoader.h"

namespace eng {

// Built on the first call, engine loaders included, so a game loader registered through it under
// an engine name replaces the engine's.
NodeLoaderLibrary& NodeLoaderLibrary::instance() {
    static NodeLoaderLibrary library(true);
    return library;
}

NodeLoaderLibrary::NodeLoaderLibrary(bool withEngineLoaders) {
    if (withEngineLoaders) registerEngineLoaders();
}

// Calling this again, for instance after purge(), restores these names. It also overwrites a game
// loader that had taken one of them, but leaves other names alone.
void NodeLoaderLibrary::registerEngineLoaders() {
    registerNodeLoader("Node", make<NodeLoader>());
    registerNodeLoader("Layer", make<LayerLoader>());
    registerNodeLoader("LayerColor", make<LayerColorLoader>());
    registerNodeLoader("Scene", make<SceneLoader>());
    registerNodeLoader("Sprite", make<SpriteLoader>());
    registerNodeLoader("Label", make<LabelLoader>());
    registerNodeLoader("LabelBMFont", make<LabelBMFontLoader>());
    registerNodeLoader("Scale9Sprite", make<Scale9SpriteLoader>());
    registerNodeLoader("ControlButton", make<ControlButtonLoader>());
    registerNodeLoader("Menu", make<MenuLoader>());
    registerNodeLoader("MenuItemImage", make<MenuItemImageLoader>());
    registerNodeLoader("MenuItemSprite", make<MenuItemSpriteLoader>());
    registerNodeLoader("MenuItemLabel", make<MenuItemLabelLoader>());
    registerNodeLoader("ScrollView", make<ScrollViewLoader>());
    registerNodeLoader("TableView", make<TableViewLoader>());
    registerNodeLoader("EditBox", make<EditBoxLoader>());
    registerNodeLoader("ClippingLayer", make<ClippingLayerLoader>());
    registerNodeLoader("File", make<FileNodeLoader>());
}

// An empty name or a null loader is ignored without a message, so a stored entry is never null.
// Replacing an entry drops the library's reference to the old loader.
void NodeLoaderLibrary::registerNodeLoader(const std::string& className, RefPtr<NodeLoader> loader) {
    if (className.empty() || !loader) return;
    loaders_[className] = std::move(loader);
}

bool NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    return loaders_.erase(className) != 0;
}

// The library keeps ownership: a caller that needs the loader after its entry is replaced,
// unregistered or purged must retain it.
NodeLoader* NodeLoaderLibrary::find(const std::string& className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second.get();
}

// The map iterates in key order, which is what sorts the result.
std::vector<std::string> NodeLoaderLibrary::classNames() const {
    std::vector<std::string> names;
    for (const auto& entry : loaders_) names.push_back(entry.first);
    return names;
}

}  // namespace eng
