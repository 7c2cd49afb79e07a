// A test fixture with a fresh director, a recording renderer and a running scene.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace testing_support {

class StageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Steps `frames` frames of exactly 1/60 s (what headless runs use).
    void stepFrames(int frames = 1, float dt = 1.0f / 60);
    /// Steps until `done()` or `maxFrames`; answers whether `done()` became true.
    template <class Pred>
    bool stepUntil(Pred done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            stepFrames(1);
        }
        return done();
    }
    /// Steps until `done()` while work on other threads (a request in flight) runs, a millisecond of wall
    /// time between frames, for at most `seconds`: a loaded machine may need many frames for it.
    template <class Pred>
    bool stepUntilWithin(Pred done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    eng::Director& director() { return eng::Director::instance(); }
    eng::Scene* scene() { return scene_.get(); }

    eng::NullRenderer renderer_;
    eng::RefPtr<eng::Scene> scene_;
};

}  // namespace testing_support
