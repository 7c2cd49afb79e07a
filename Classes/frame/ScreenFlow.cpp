/*
 * Builds the next scene and hands it to the director, which brings it in by a fade or a cut; a
 * null scene is ignored, so the current screen stays.
 */
#include "Classes/frame/ScreenFlow.h"

#include "Classes/frame/Scenes.h"
#include "engine/scene/Director.h"

namespace ScreenFlow {

void fadeTo(eng::Scene* scene) {
    if (scene) eng::Director::instance().replaceSceneWithFade(scene, kFadeSeconds, eng::Color3B::black());
}

void cutTo(eng::Scene* scene) {
    if (scene) eng::Director::instance().replaceScene(scene);
}

void toTitle() {
    fadeTo(TitleScene::scene());
}

void toTutorialOrLobby(int gameTutorialStep) {
    // Just the chosen scene is built: step 0 gives the tutorial, while 3 or -1 gives the lobby.
    fadeTo(gameTutorialStep == 0 ? TutorialScene::scene() : LobbyScene::scene());
}

void toLobby() {
    fadeTo(LobbyScene::scene());
}

void toLoading() {
    cutTo(GameLoadingScene::scene());
}

void toGameFromLoading() {
    cutTo(GameScene::scene());
}

void toGameFromTutorial() {
    fadeTo(GameScene::scene());
}

}  // namespace ScreenFlow
