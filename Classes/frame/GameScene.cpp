/*
 * Creates the game scene by reading the play-field layout and adding its root as a child.
 */
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/Scenes.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/GameNodeLoaders.h"

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (scene->init()) return eng::autoreleased(scene);
    delete scene;
    return nullptr;
}

bool GameScene::init() {
    // The loaders must be known before the layout is read, because reading it creates nodes of
    // those classes.
    registerFieldClasses(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
    fieldRoot_ = Utils::readNodeFromLayout(layout_contract::game::file, 0, 0);
    if (fieldRoot_) addChild(fieldRoot_);
    return true;
}

void GameScene::registerFieldClasses(eng::NodeLoaderLibrary& library) {
    registerGameNodeLoaders(library);  // "gamelayer", "ui_main_top_z", "GameBubble", "GameBubbleEffect", ...
}
