// The application object: sets up the stage (design resolution, frame interval, localized sprite
// frames) and runs the title scene; stops and restarts the loop around the background.
#pragma once

#include <string>
#include <vector>

class GameApplication {
  public:
    /// The sheets of a language's pictures with words ("resko/..." for "ko"), in the order they are
    /// loaded; none for English, whose pictures are the default ones.
    static std::vector<std::string> localizedSheets(const std::string& languageCode);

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

    /// Loads the text sheets of the player's language (the stored one, else the device's) ahead of the
    /// default pictures and drops those of every other language. Answers the code.
    static std::string loadLocalizedSpriteFrames();

  private:
    GameApplication() = default;
};
