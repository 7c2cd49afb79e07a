#include "Classes/frame/BaseScene.h"

#include "Classes/frame/RegisterNodeLoader.h"
#include "engine/scene/TextureCache.h"

bool BaseScene::init() {
    // The layout binds its named nodes to its root, the screen's main layer, which looks them up itself.
    baseNode_ = RegisterNodeLoader::Inst()->loadNodeFromLayout(layoutFile_);
    if (baseNode_) addChild(baseNode_);
    return true;
}

void BaseScene::onExit() {
    eng::Layer::onExit();
    baseNode_ = nullptr;
    eng::TextureCache::instance().removeUnusedTextures();
}

eng::Scene* BaseScene::wrap(eng::Node* layer) {
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}
