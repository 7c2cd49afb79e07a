// The base of the screens that are read from one layout: the layout's root (the screen's main layer)
// becomes the base node.
#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class BaseScene : public eng::Layer {
  public:
    const char* className() const override { return "BaseScene"; }

    /// Reads the layout through the game's node registry and adds its root. Always succeeds (a layout
    /// that cannot be read leaves an empty screen and an error in the log).
    virtual bool init();
    /// Forgets the base node and drops the textures nothing uses any more.
    void onExit() override;

    eng::Node* getBaseNode() const { return baseNode_; }
    const std::string& getLayoutFile() const { return layoutFile_; }

  protected:
    explicit BaseScene(std::string layoutFile) : layoutFile_(std::move(layoutFile)) {}
    /// `scene` autoreleased when its initialisation succeeds; deleted and null otherwise.
    template <class T>
    static T* createScene(T* scene) {
        if (scene && scene->init()) return eng::autoreleased(scene);
        delete scene;
        return nullptr;
    }
    /// A plain engine scene holding `layer` (null when the layer is).
    static eng::Scene* wrap(eng::Node* layer);

  private:
    std::string layoutFile_;
    eng::Node* baseNode_ = nullptr;  // a child of this scene
};
