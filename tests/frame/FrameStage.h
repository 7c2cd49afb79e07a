// A stage for the frame's tests: a fresh director with the game's resources, empty back-key and
// screen bookkeeping, and helpers to tap nodes and press the back key as a player would.
#pragma once

#include <string>

#include "Classes/frame/Scenes.h"
#include "tests/support/StageFixture.h"

namespace frame_test {

class FrameStage : public testing_support::StageFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Press and release at the centre of `node`, one frame each.
    void tap(eng::Node* node);
    void tapAt(eng::Vec2 point);
    void pressBack();
    /// Runs the title scene as the application's first scene and steps until it is on the stage.
    void startAtTitle();
    /// The first node on the running scene with this class or name.
    eng::Node* find(const std::string& name) const;
};

}  // namespace frame_test
