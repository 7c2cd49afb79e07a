// The screen table: how one screen replaces another. Fades take 0.2 s through black; the loading scene
// is entered and left with a cut. Every switch is applied by the director at the end of the frame.
#pragma once

namespace eng {
class Scene;
}

namespace ScreenFlow {

constexpr float kFadeSeconds = 0.2f;

/// Intro finished, Facebook logout: the title, through a fade.
void toTitle();
/// Title done or a Facebook login: the tutorial when the player's game-tutorial step is 0, else the
/// lobby, through a fade.
void toTutorialOrLobby(int gameTutorialStep);
/// Back from a game or a result: the lobby, through a fade.
void toLobby();
/// Start of a game from the lobby, the ready popup, the equipment screen or a result: a cut to loading.
void toLoading();
/// Loading done: a cut to the game.
void toGameFromLoading();
/// Tutorial pages done: the game, through a fade.
void toGameFromTutorial();

/// The scene switches use these two; kept public for the few screens that build their own scene.
void fadeTo(eng::Scene* scene);
void cutTo(eng::Scene* scene);

}  // namespace ScreenFlow
