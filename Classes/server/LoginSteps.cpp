/*
 * Carries out the login stages that work on the game's global singletons. clearStateHolders() has
 * to run before loadGameData(), since it drops the data store and the catalogue that the load
 * fills. appUserIds() then reads that catalogue, and enterNextScene() reads the tutorial step from
 * the profile, so it belongs at the end of the chain.
 */
#include "Classes/server/LoginSteps.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/LevelTable.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/server/MissionManager.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGamePatcher.h"
#include "bridge/KwGamePush.h"

namespace LoginSteps {

void clearStateHolders() {
    MyUserInfo::clearAll();
    InfoManager::clearAll();
    GlobalVars::clearAll();
    DataManager::clearAll();
    MissionManager::clearAll();
}

void startPatchCheck(KwGamePatcherHandler* handler) {
    KwGamePatcher* patcher = KwGamePatcher::sharedInstance();
    // The handler is set before the pass starts, so a report made during initPatcher() already
    // reaches it.
    patcher->setHandlerImpl(handler);
    patcher->initPatcher(Constants::Define::CmsId, Constants::Define::AppId, "fs");
    KwGamePush::sharedInstance()->registerServiceAtFirstTime();
    KwGamePush::sharedInstance()->registerService();
}

bool loadGameData(const Json::Value& data) {
    std::string document;
    if (data.isString())
        document = data.asString();
    else if (data.isObject())
        document = ServerRequest::writeJson(data);
    DataManager* store = Singleton<DataManager>::instance();
    // On failure the tables and the catalogue are not rebuilt, so the caller must not go on with
    // the login.
    if (!store->makeGameDataFromJSon(document)) return false;
    LevelTable::Inst()->loadTable(store->getLevel());
    StringTable::Inst()->loadTable();
    InfoManager::Inst()->buildAllFromGameData();
    return true;
}

std::vector<std::string> appUserIds() {
    std::vector<std::string> ids;
    // Null entries are skipped, so the result can be shorter than the list.
    for (const AppUserInfo* user : InfoManager::Inst()->getAppUserInfoList())
        if (user) ids.push_back(user->userId);
    return ids;
}

void enterNextScene() {
    ScreenFlow::toTutorialOrLobby(MyUserInfo::Inst()->getGameTutorialStep());
}

}  // namespace LoginSteps
