// The steps the title screen and the lobby's Facebook login share: emptying the state holders, the
// content patch check, loading the game data from "settingData" and choosing the next screen.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

class KwGamePatcherHandler;

namespace LoginSteps {

/// Drops the profile, the catalogue, the globals, the game data and the missions.
void clearStateHolders();
/// Registers `handler` with the patcher, starts a patch pass and registers for push notifications.
void startPatchCheck(KwGamePatcherHandler* handler);
/// The game data document of a "settingData" response (a JSON text, or the object itself) into the data
/// store, then everything built from it. False when the document is unreadable.
bool loadGameData(const Json::Value& data);
/// The user ids of the catalogue's app-user list, in list order.
std::vector<std::string> appUserIds();
/// The tutorial when the player has not finished it, else the lobby, through a fade.
void enterNextScene();

}  // namespace LoginSteps
