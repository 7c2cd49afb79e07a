// The application object: sets up the stage (design resolution, frame interval, localized sprite
// frames) and runs the title scene; stops and restarts the loop around the background.
#pragma once

#include <string>
#include <vector>

class GameApplication {
  public:
    /// The Korean text sheets, in the order they are loaded.
    static const std::vector<std::string>& localizedSheets();

    /// The application created by the first renderer start (null before).
    static GameApplication* sharedApplication();
    /// Creates the application object once; later calls answer the same one.
    static GameApplication* createShared();

    /// Start-up: stage set-up, localized frames, then the title scene as the first scene.
    void run();
    void applicationDidFinishLaunching();
    /// Stops the loop, pauses music and effects.
    void applicationDidEnterBackground();
    /// Restarts them, unless the in-game pause popup is open (it owns resuming).
    void applicationWillEnterForeground();

    /// Loads the Korean text sheets (ahead of the default pictures) when the stored language, else the
    /// device's, is "ko", and drops them for any other. Answers the code.
    static std::string loadLocalizedSpriteFrames();

  private:
    GameApplication() = default;
};
