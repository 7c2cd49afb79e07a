// The five scenes of the game. Each create() answers an autoreleased object or null; scene() wraps it
// in a plain engine scene, ready for the director.
#pragma once

#include "Classes/frame/BaseScene.h"
#include "Classes/frame/LayoutContracts.h"
#include "engine/scene/Scene.h"

namespace eng {
class NodeLoaderLibrary;
}

#define GF_DECLARE_LAYOUT_SCENE(Name, file)                       \
    class Name : public BaseScene {                               \
      public:                                                     \
        static Name* create() { return createScene(new Name()); } \
        static eng::Scene* scene() { return wrap(create()); }     \
        const char* className() const override { return #Name; }  \
                                                                  \
      private:                                                    \
        Name() : BaseScene(file) {}                               \
    }

GF_DECLARE_LAYOUT_SCENE(TitleScene, layout_contract::title::file);
GF_DECLARE_LAYOUT_SCENE(LobbyScene, layout_contract::lobby::file);
GF_DECLARE_LAYOUT_SCENE(TutorialScene, layout_contract::tutorial::file);
GF_DECLARE_LAYOUT_SCENE(GameLoadingScene, layout_contract::loading::file);

/// The game: itself the scene; it registers the play-field classes and reads the play-field layout.
class GameScene : public eng::Scene {
  public:
    static GameScene* create();
    static eng::Scene* scene() { return create(); }
    const char* className() const override { return "GameScene"; }
    bool init();
    /// Registers the play-field classes ("gamelayer", "ui_main_top_z", "GameBubble", "GameBubbleEffect",
    /// "GameGold", ...) into `library`.
    static void registerFieldClasses(eng::NodeLoaderLibrary& library);
    /// The play-field layout's root (the game layer), or null when the layout could not be read.
    eng::Node* getFieldRoot() const { return fieldRoot_; }

  private:
    GameScene() = default;
    eng::Node* fieldRoot_ = nullptr;  // a child of this scene
};
