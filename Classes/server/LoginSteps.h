// The steps the title screen and the lobby's Facebook login share: emptying the state holders, the
// content patch check, loading the game data from "settingData" and choosing the next screen.
#pragma once

#include <json/value.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "protocol/GF.h"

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

/// Whether `pt` is the response a login chain waits for at `step`. Both chains name their request steps
/// Settings, Register, GameInfo, MyInfo and FriendInfo.
template <class Step>
bool awaits(Step step, const std::string& pt) {
    namespace PT = GF::PT;
    const std::pair<Step, const char*> expected[] = {{Step::Settings, PT::settingData},
                                                     {Step::Register, PT::registerUser},
                                                     {Step::GameInfo, PT::gameInfo},
                                                     {Step::MyInfo, PT::myInfo},
                                                     {Step::FriendInfo, PT::friendPublicInfo}};
    return std::any_of(std::begin(expected), std::end(expected),
                       [&](const auto& e) { return e.first == step && pt == e.second; });
}

}  // namespace LoginSteps
