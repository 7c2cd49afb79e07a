// Loaders by layout class name. The process-wide library starts with a loader for every engine class
// ("Node", "Layer", "LayerColor", "Scene", "Sprite", "Label", ..., and "File" for embedding); the game
// registers its own classes next to them. Separate libraries can be made for tests. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/layout/NodeLoader.h"

namespace eng {

/// Holds (retains) a loader per class name.
class NodeLoaderLibrary {
  public:
    /// The shared library, with the engine loaders registered on first use.
    static NodeLoaderLibrary& instance();

    /// An empty library, or one with the engine loaders.
    explicit NodeLoaderLibrary(bool withEngineLoaders = true);
    NodeLoaderLibrary(const NodeLoaderLibrary&) = delete;
    NodeLoaderLibrary& operator=(const NodeLoaderLibrary&) = delete;

    /// Registers (or replaces) the loader of `className`: `registerNodeLoader("Foo", make<FooLoader>())`.
    void registerNodeLoader(const std::string& className, RefPtr<NodeLoader> loader);
    /// Answers whether a loader was registered under that name.
    bool unregisterNodeLoader(const std::string& className);
    /// The loader of `className`; null when none.
    NodeLoader* find(const std::string& className) const;
    /// Registers a loader for every engine class (replacing those names).
    void registerEngineLoaders();
    /// Forgets every loader, the engine's included.
    void purge() { loaders_.clear(); }
    /// The registered class names, sorted.
    std::vector<std::string> classNames() const;

  private:
    std::map<std::string, RefPtr<NodeLoader>> loaders_;
};

}  // namespace eng
