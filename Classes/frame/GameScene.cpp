#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Scenes.h"
#include "Classes/frame/TimelineLayer.h"
#include "Classes/frame/Utils.h"
#include "engine/layout/LayerLoader.h"

#if __has_include("Classes/game/GameNodeLoaders.h")
#include "Classes/game/GameNodeLoaders.h"
#define GF_HAVE_FIELD_LOADERS 1
#endif
#if __has_include("Classes/game/ui_main_top_z.h")
#include "Classes/game/ui_main_top_z.h"
#define GF_HAVE_TOP_SCREEN 1
#endif
#if __has_include("Classes/game/GameGoldManager.h")
#include "Classes/game/GameGoldManager.h"
#define GF_HAVE_GOLD 1
#endif

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (scene->init()) return eng::autoreleased(scene);
    delete scene;
    return nullptr;
}

bool GameScene::init() {
    registerFieldClasses(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
    fieldRoot_ = Utils::readNodeFromLayout(layout_contract::game::file, 0, 0);
    if (fieldRoot_) addChild(fieldRoot_);
    return true;
}

void GameScene::registerFieldClasses(eng::NodeLoaderLibrary& library) {
#ifdef GF_HAVE_FIELD_LOADERS
    registerGameNodeLoaders(library);  // "gamelayer", "GameBubble", "GameBubbleEffect"
#endif
#ifdef GF_HAVE_TOP_SCREEN
    RegisterNodeLoader::registerClass<ui_main_top_z>(library, "ui_main_top_z");
#else
    // Until the top screen has its own class its layout reads as a plain node tree.
    library.registerNodeLoader("ui_main_top_z", eng::make<eng::NodeLoader>());
#endif
#ifdef GF_HAVE_GOLD
    RegisterNodeLoader::registerClass<GameGoldManager>(library, "GameGold");
#endif
    RegisterNodeLoader::registerClass<TimelineLayer, eng::LayerLoader>(library, "TimelineLayer");
}
