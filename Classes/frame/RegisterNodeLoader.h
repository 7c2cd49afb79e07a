// The registry of layout class names: every screen, popup and layout-backed node class of the game is
// registered by name into the engine's shared node-loader library on first use, next to the engine's
// own classes (the clipping layer among them).
#pragma once

#include <string>

#include "engine/layout/FactoryNodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace eng {
class Node;
}

class RegisterNodeLoader {
  public:
    /// Creates the registry and registers the game's classes on the first call.
    static RegisterNodeLoader* Inst();

    eng::NodeLoaderLibrary& getNodeLoaderLibrary() { return library_; }
    /// Reads a layout without an owner (its named nodes bind to its root); the root, or null.
    eng::Node* loadNodeFromLayout(const std::string& file);

    /// Registers `className` as a node made by T::create(), its keys applied by BaseLoader.
    template <class T, class BaseLoader = eng::NodeLoader>
    static void registerClass(eng::NodeLoaderLibrary& library, const std::string& className) {
        library.registerNodeLoader(className, eng::makeNodeLoader<BaseLoader>([] { return T::create(); }));
    }

    /// Registers every class of the frame and the screens (what Inst() does on first use).
    static void registerAll(eng::NodeLoaderLibrary& library);

  private:
    explicit RegisterNodeLoader(eng::NodeLoaderLibrary& library);
    eng::NodeLoaderLibrary& library_;
};
