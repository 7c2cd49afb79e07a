#include "Classes/game/GameNodeLoaders.h"

#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameGoldManager.h"
#include "Classes/game/gamelayer.h"
#include "Classes/game/ui_main_top_z.h"
#include "engine/layout/LayerLoader.h"

void registerGameNodeLoaders(eng::NodeLoaderLibrary& library) {
    RegisterNodeLoader::registerClass<gamelayer, eng::LayerLoader>(library, gamelayer::kLayoutClassName);
    RegisterNodeLoader::registerClass<GameBubbleManager>(library, GameBubbleManager::kLayoutClassName);
    RegisterNodeLoader::registerClass<GameBubbleEffectManager>(library,
                                                               GameBubbleEffectManager::kLayoutClassName);
    RegisterNodeLoader::registerClass<ui_main_top_z>(library, ui_main_top_z::kLayoutClassName);
    RegisterNodeLoader::registerClass<GameGoldManager>(library, GameGoldManager::kLayoutClassName);
}
