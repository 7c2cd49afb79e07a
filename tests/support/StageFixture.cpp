/*
 * Gives each test its own 640 by 960 director and scene, and dismantles them afterwards.
 */
#include "tests/support/StageFixture.h"

namespace testing_support {

void StageFixture::SetUp() {
    eng::Director::destroy();
    eng::Director& d = eng::Director::instance();
    d.setDesignResolutionSize(eng::Size(640, 960));
    d.setFrameSize(eng::Size(640, 960));
    d.setRenderer(&renderer_);
    scene_ = eng::make<eng::Scene>();
    d.runWithScene(scene_.get());
    d.stepFrame(0);
}

void StageFixture::TearDown() {
    // The fixture drops its own reference before the director goes; draining last releases objects
    // still waiting in the pool.
    scene_.reset();
    eng::Director::destroy();
    eng::AutoreleasePool::instance().drain();
}

void StageFixture::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) director().stepFrame(dt);
}

}  // namespace testing_support
