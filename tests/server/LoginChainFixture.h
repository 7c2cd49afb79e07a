// The title screen (or the lobby's login) against the loopback game server, with the desktop peers in
// the test VM and the Facebook kit on a sandbox given as text. The loopback server answers the start-up
// requests like a game server would; each test changes the answers or the sandbox to break one step.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "Classes/server/TitleMainLayer.h"
#include "tests/server/ServerClientFixture.h"

namespace server_test {

/// The first node on the running scene whose class is `className`, or null.
eng::Node* findOnStage(const std::string& className);

class LoginChainFixture : public ServerClientFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// A sandbox with a Facebook user, two friends who play and one who does not; `extra` members
    /// (a JSON object text) replace its own.
    static std::string sandboxJson(const std::string& extra = "{}");
    /// Answers for the five start-up requests; `tutorialStep` is the profile's game-tutorial step.
    void answerStartUp(int tutorialStep);

    /// Puts a fresh title scene on the stage.
    TitleMainLayer* startTitle();
    /// Steps frames (delivering peer reports and HTTP completions) until `done()`.
    template <class Pred>
    bool pump(Pred done, int limitMs = 15000) {
        return pumpUntil(
            [&] {
                drainPeers();
                return done();
            },
            limitMs);
    }
    static void drainPeers();
    /// The title that runs now, or null.
    static TitleMainLayer* runningTitle();
    /// The class name of the running screen ("" when none).
    static std::string runningScreen();
    /// The request names the server received, in order.
    std::vector<std::string> receivedNames() const;
    /// The data of the last received request named `pt` (null when none).
    Json::Value lastReceived(const std::string& pt) const;
    /// The texts of the common message boxes on the running scene.
    static std::vector<std::string> dialogTextsOnScreen();
    /// Whether the login buttons show and the loading bar is hidden.
    static bool loginButtonsShown(TitleMainLayer* title);
};

}  // namespace server_test
