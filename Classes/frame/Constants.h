// Build constants and the names screens give themselves when they enter.
#pragma once

namespace Constants {

namespace Define {
constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 960;
constexpr float FrameRate = 1.0f / 60;
/// Shows the engine's frame statistics; the loading screen reads it too.
constexpr bool DevMode = false;
constexpr bool PlaySound = true;
constexpr bool SkipIntroMovie = true;
constexpr bool IsAndroid = true;
constexpr const char* FontName = "font/NanumGothicBold.ttf";
constexpr const char* AppId = "com.bubbleclimb.game";
constexpr const char* ReviewAppId = "com.bubbleclimb.game";
constexpr const char* CmsId = "bubbleclimb-desktop";
}  // namespace Define

/// The running screen's name is compared by text.
namespace LayerName {
constexpr const char* Game = "game";
constexpr const char* GameTutorial = "gametutorial";
constexpr const char* GameLoading = "gameloading";
constexpr const char* Lobby = "lobby";
constexpr const char* Tutorial = "tutorial";
constexpr const char* Title = "title";
constexpr const char* Intro = "intro";
}  // namespace LayerName

}  // namespace Constants
