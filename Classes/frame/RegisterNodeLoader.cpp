#include "Classes/frame/RegisterNodeLoader.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GameObject.h"
#include "Classes/frame/GameWait.h"
#include "Classes/frame/TimelineLayer.h"
#include "Classes/game/FeverBarManager.h"
#include "Classes/game/GameCharManager.h"
#include "Classes/game/GameCreatureBallManager.h"
#include "Classes/game/GameFruitManager.h"
#include "Classes/game/GameLoadingLayer.h"
#include "Classes/game/GameMonsterManager.h"
#include "Classes/lobby/CommonCookiePanel.h"
#include "Classes/lobby/CreatureBuyItem.h"
#include "Classes/lobby/CreatureInstallItem.h"
#include "Classes/lobby/CreatureInstallTableItem.h"
#include "Classes/lobby/CreatureInstallTableItemRow.h"
#include "Classes/lobby/CreatureShopCard.h"
#include "Classes/lobby/CreatureShopItemPanel.h"
#include "Classes/lobby/CreaureShopGachaCard.h"
#include "Classes/lobby/EulaPanel.h"
#include "Classes/lobby/GameReadyLeaderBoardItem.h"
#include "Classes/lobby/IntroMainLayer.h"
#include "Classes/lobby/InviteDataSource.h"
#include "Classes/lobby/LobbyLeaderBoardItem.h"
#include "Classes/lobby/LobbyMainLayer.h"
#include "Classes/lobby/MsgBoxItemDataSource.h"
#include "Classes/lobby/PopupArticle.h"
#include "Classes/lobby/PopupBestScore.h"
#include "Classes/lobby/PopupBonusStage.h"
#include "Classes/lobby/PopupCharacterInfo.h"
#include "Classes/lobby/PopupCookieShop.h"
#include "Classes/lobby/PopupCreatureInstall.h"
#include "Classes/lobby/PopupCreatureInstallEquip.h"
#include "Classes/lobby/PopupCreatureOdds.h"
#include "Classes/lobby/PopupCreatureShop.h"
#include "Classes/lobby/PopupFriendShip.h"
#include "Classes/lobby/PopupGameMessage.h"
#include "Classes/lobby/PopupGameReady.h"
#include "Classes/lobby/PopupGameResult.h"
#include "Classes/lobby/PopupGoldShop.h"
#include "Classes/lobby/PopupGoldShopItem.h"
#include "Classes/lobby/PopupInGameEvent.h"
#include "Classes/lobby/PopupInvite.h"
#include "Classes/lobby/PopupJewelShop.h"
#include "Classes/lobby/PopupJewelShopItem.h"
#include "Classes/lobby/PopupMessageBox.h"
#include "Classes/lobby/PopupMonsterList.h"
#include "Classes/lobby/PopupOneButtonAim.h"
#include "Classes/lobby/PopupOption.h"
#include "Classes/lobby/PopupOptionBtn.h"
#include "Classes/lobby/PopupOptionLang.h"
#include "Classes/lobby/PopupOptionLangFlat.h"
#include "Classes/lobby/PopupOptionLangFlatItem.h"
#include "Classes/lobby/PopupPlantUpgradeInfo.h"
#include "Classes/lobby/PopupPractice.h"
#include "Classes/lobby/PopupProfile.h"
#include "Classes/lobby/PopupReplayList.h"
#include "Classes/lobby/PopupReplayViewer.h"
#include "Classes/lobby/PopupTodayMission.h"
#include "Classes/lobby/PopupTutorial.h"
#include "Classes/lobby/PopupUpgradeShop.h"
#include "Classes/lobby/TutorialMainLayer.h"
#include "Classes/lobby/UILobbyTop.h"
#include "Classes/lobby/UIMissionBar.h"
#include "Classes/lobby/UpgradeShopCharacterItem.h"
#include "Classes/server/TitleMainLayer.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/LayoutReader.h"

// Keeps a reference and does not own the library, which therefore has to outlive the registry.
// Nothing is registered here; Inst() does that as a separate step.
RegisterNodeLoader::RegisterNodeLoader(eng::NodeLoaderLibrary& library) : library_(library) {}

RegisterNodeLoader* RegisterNodeLoader::Inst() {
    static RegisterNodeLoader* instance = nullptr;
    if (!instance) {
        StringTable::Inst();  // installs the lookup that fills the labels layouts name by key
        instance = new RegisterNodeLoader(eng::NodeLoaderLibrary::instance());
        registerAll(instance->library_);
    }
    return instance;
}

// The reader lives for this one call, while the library behind it is shared. A null root is passed
// on as it is, so callers test it before use, as WaitPanel does. Unlike
// Utils::readNodeFromLayout(), this sets no position.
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
    registerClass<TimelineLayer, eng::LayerLoader>(library, "TimelineLayer");
    // Screens.
    registerClass<IntroMainLayer, eng::LayerLoader>(library, "IntroMainLayer");
    registerClass<TitleMainLayer, eng::LayerLoader>(library, "TitleMainLayer");
    registerClass<PopupArticle>(library, "PopupArticle");
    registerClass<EulaPanel>(library, "EulaPanel");
    registerClass<PopupTutorial>(library, "PopupTutorial");
    registerClass<PopupGameResult>(library, "PopupGameResult");
    registerClass<PopupBestScore>(library, "PopupBestScore");
    registerClass<PopupReplayList>(library, "PopupReplayList");
    registerClass<PopupReplayViewer>(library, "PopupReplayViewer");
    registerClass<PopupFriendShip>(library, "PopupFriendShip");
    registerClass<PopupJewelShop>(library, "PopupJewelShop");
    registerClass<PopupJewelShopItem>(library, "PopupJewelShopItem");
    registerClass<PopupGoldShop>(library, "PopupGoldShop");
    registerClass<PopupGoldShopItem>(library, "PopupGoldShopItem");
    registerClass<PopupCookieShop>(library, "PopupCookieShop");
    registerClass<TutorialMainLayer, eng::LayerLoader>(library, "TutorialMainLayer");
    registerClass<LobbyMainLayer, eng::LayerLoader>(library, "LobbyMainLayer");
    registerClass<UILobbyTop>(library, "UILobbyTop");
    registerClass<UIMissionBar>(library, "UIMissionBar");
    registerClass<PopupBonusStage>(library, "PopupBonusStage");
    registerClass<PopupMonsterList>(library, "PopupMonsterList");
    registerClass<PopupTodayMission>(library, "PopupTodayMission");
    registerClass<PopupGameReady>(library, "PopupGameReady");
    registerClass<GameReadyLeaderBoardItem>(library, "GameReadyLeaderBoardItem");
    registerClass<CommonCookiePanel>(library, "CommonCookiePanel");
    registerClass<GameLoadingLayer, eng::LayerLoader>(library, "GameLoadingLayer");
    registerClass<PopupUpgradeShop>(library, "PopupUpgradeShop");
    registerClass<UpgradeShopCharacterItem>(library, "UpgradeShopCharacterItem");
    registerClass<PopupCharacterInfo>(library, "PopupCharacterInfo");
    registerClass<PopupPlantUpgradeInfo>(library, "PopupPlantUpgradeInfo");
    registerClass<PopupCreatureOdds>(library, "PopupCreatureOdds");
    registerClass<PopupPractice>(library, "PopupPractice");
    registerClass<PopupOneButtonAim>(library, "PopupOneButtonAim");
    registerClass<LobbyLeaderBoardItem>(library, "LobbyLeaderBoardItem");
    registerClass<PopupInGameEvent>(library, "PopupInGameEvent");
    // Inbox, invitations, greeting, options and profile.
    registerClass<PopupMessageBox>(library, "PopupMessageBox");
    registerClass<PopupMessageBoxItem>(library, "PopupMessageBoxItem");
    registerClass<PopupInvite>(library, "PopupInvite");
    registerClass<PopupInviteItem>(library, "PopupInviteItem");
    registerClass<PopupInvitePresent>(library, "PopupInvitePresent");
    registerClass<PopupGameMessage>(library, "PopupGameMessage");
    registerClass<PopupOption>(library, "PopupOption");
    registerClass<PopupOptionBtn>(library, "PopupOptionBtn");
    registerClass<PopupOptionLang>(library, "PopupOptionLang");
    registerClass<PopupOptionLangFlat>(library, "PopupOptionLangFlat");
    registerClass<PopupOptionLangFlatItem>(library, "PopupOptionLangFlatItem");
    registerClass<PopupProfile>(library, "PopupProfile");
    // Game parts that popups outside the game scene read too (the result popup's monsters, the bonus
    // stage's character); the game scene adds the play field's own classes.
    registerClass<GameCharManager>(library, GameCharManager::kLayoutClassName);
    registerClass<GameMonsterManager>(library, GameMonsterManager::kLayoutClassName);
    registerClass<GameFruitManager>(library, GameFruitManager::kLayoutClassName);
    registerClass<FeverBarManager>(library, FeverBarManager::kLayoutClassName);
    registerClass<GameCreatureBallManager>(library, GameCreatureBallManager::kLayoutClassName);
    // The creature shop and the creature equipment.
    registerClass<PopupCreatureShop>(library, "PopupCreatureShop");
    registerClass<CreatureBuyItem>(library, "CreatureBuyItem");
    registerClass<CreatureShopItemPanel>(library, "CreatureShopItemPanel");
    registerClass<CreatureShopCard>(library, "CreatureShopCard");
    registerClass<CreaureShopGachaCard>(library, "CreaureShopGachaCard");
    registerClass<PopupCreatureInstall>(library, "PopupCreatureInstall");
    registerClass<PopupCreatureInstallEquip>(library, "PopupCreatureInstallEquip");
    registerClass<CreatureInstallItem>(library, "CreatureInstallItem");
    registerClass<CreatureInstallTableItemRow>(library, "CreatureInstallTableItemRow");
    registerClass<CreatureInstallTableItem>(library, "CreatureInstallTableItem");
}
