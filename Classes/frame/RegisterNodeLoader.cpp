#include "Classes/frame/RegisterNodeLoader.h"

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GameObject.h"
#include "Classes/frame/GameWait.h"
#include "Classes/frame/TimelineLayer.h"
#include "Classes/game/GameLoadingLayer.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/TutorialMainLayer.h"
#include "Classes/server/TitleMainLayer.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/LayoutReader.h"

RegisterNodeLoader::RegisterNodeLoader(eng::NodeLoaderLibrary& library) : library_(library) {}

RegisterNodeLoader* RegisterNodeLoader::Inst() {
    static RegisterNodeLoader* instance = nullptr;
    if (!instance) {
        instance = new RegisterNodeLoader(eng::NodeLoaderLibrary::instance());
        registerAll(instance->library_);
    }
    return instance;
}

eng::Node* RegisterNodeLoader::loadNodeFromLayout(const std::string& file) {
    eng::LayoutReader reader(library_);
    return reader.readNodeGraphFromFile(file);
}

void RegisterNodeLoader::registerAll(eng::NodeLoaderLibrary& library) {
    registerClass<GameObject>(library, "GameObject");
    registerClass<GameObjectAutoHide>(library, "GameObjectAutoHide");
    registerClass<GameWait>(library, "GameWait");
    registerClass<GameLayerObjectAutoHide, eng::LayerLoader>(library, "GameLayerObjectAutoHide");
    registerClass<DlgMessageBox>(library, "DlgMessageBox");
    registerClass<DlgCommonMsgBox>(library, "DlgCommonMsgBox");
    // Screens.
    registerClass<TitleMainLayer, eng::LayerLoader>(library, "TitleMainLayer");
    registerClass<TutorialMainLayer, eng::LayerLoader>(library, "TutorialMainLayer");
    registerClass<LobbyMainLayer, eng::LayerLoader>(library, "LobbyMainLayer");
    registerClass<GameLoadingLayer, eng::LayerLoader>(library, "GameLoadingLayer");
}
