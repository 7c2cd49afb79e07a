#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameStats.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sched/MainThreadQueue.h"

namespace eng {
namespace {

std::unique_ptr<Director>& slot() {
    static std::unique_ptr<Director> director;
    return director;
}

// Kept apart from slot() because unique_ptr::reset() clears its pointer before it runs the
// destructor, when exists() must still answer true.
bool& alive() {
    static bool flag = false;
    return flag;
}

}  // namespace

Director& Director::instance() {
    if (!slot()) {
        slot().reset(new Director());
        alive() = true;
    }
    return *slot();
}

bool Director::exists() { return alive(); }

void Director::destroy() {
    if (!slot()) return;
    slot()->endStage();
    slot().reset();
    alive() = false;
}

Director::Director() = default;

Director::~Director() {
    // Nodes still alive reach back into the services while they go; keep `exists()` true until done.
    endStage();
}

void Director::endStage() {
    // Waiting switches are dropped first, so that no scene is started from a stage being taken
    // down.
    pending_ = PendingSwitch();
    queuedAfterTransition_ = PendingSwitch();
    if (running_) {
        RefPtr<Scene> old = running_;
        running_.reset();
        if (auto* fade = dynamic_cast<TransitionFade*>(old.get())) fade->abandon();
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
    }
    // Drained before the caches are emptied, so that autoreleased nodes let go of their frames and
    // textures first.
    AutoreleasePool::instance().drain();
    input_.clear();
    // Cached textures belong to the renderer of this stage; they must not outlive it.
    SpriteFrameCache::instance().removeSpriteFrames();
    LabelBMFont::purgeCachedData();
    TextureCache::instance().removeAllTextures();
}

void Director::setDesignResolutionSize(Size design, ResolutionPolicy) { design_ = design; }

void Director::setFrameSize(Size pixels) { frame_ = pixels; }

float Director::getViewportScale() const {
    if (design_.width <= 0 || design_.height <= 0) return 1;
    // The smaller ratio lets the whole design fit. A 100 x 100 design in a 400 x 200 frame gets
    // scale 2 and a 200 x 200 viewport starting at x = 100.
    return std::min(frame_.width / design_.width, frame_.height / design_.height);
}

Rect Director::getViewport() const {
    float s = getViewportScale();
    float w = design_.width * s, h = design_.height * s;
    return Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

Vec2 Director::convertFrameToDesign(Vec2 pixel) const {
    Rect vp = getViewport();
    float s = getViewportScale();
    if (s <= 0) return Vec2();
    // Frame pixels count y downwards, design points upwards. With that same viewport, pixel (200,
    // 50) becomes ((200 - 100) / 2, (200 - 50) / 2) = (50, 75).
    return Vec2((pixel.x - vp.minX()) / s, (vp.maxY() - pixel.y) / s);
}

void Director::runWithScene(Scene* scene) {
    if (running_) {
        ENG_LOGW("Director", "runWithScene with a scene already running; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // The last request before the switch wins; resetting the whole record also clears fade
    // settings left by an earlier one.
    pending_ = PendingSwitch();
    pending_.scene = scene;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, Color3B color) {
    if (!scene) return;
    pending_ = PendingSwitch();
    pending_.scene = scene;
    pending_.fade = true;
    pending_.duration = duration;
    pending_.color = color;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionFade*>(running_.get()) != nullptr;
}

void Director::transitionFinished(TransitionFade* transition, Scene* incoming) {
    // Ignores a transition that is no longer the running scene, such as one ended by endStage().
    if (running_.get() != transition) return;
    // A switch requested during the fade stays queued and is applied after the hand-over.
    PendingSwitch later = pending_;
    pending_ = PendingSwitch();
    pending_.scene = incoming;
    pending_.fromTransition = true;
    if (later.scene) queuedAfterTransition_ = later;
}

void Director::applyPendingSwitch() {
    if (!pending_.scene) {
        if (queuedAfterTransition_.scene && !isInTransition()) {
            pending_ = queuedAfterTransition_;
            queuedAfterTransition_ = PendingSwitch();
        } else {
            return;
        }
    }
    if (isInTransition() && !pending_.fromTransition) {
        // A fade is running: the request waits until it has handed over.
        queuedAfterTransition_ = pending_;
        pending_ = PendingSwitch();
        return;
    }
    // Copied and cleared before any scene callback runs, so a replaceScene() made in onEnter() or
    // onExit() is kept for the next frame.
    PendingSwitch next = pending_;
    pending_ = PendingSwitch();
    RefPtr<Scene> old = running_;

    if (next.fromTransition) {
        // The incoming scene already entered during the fade; only the transition leaves.
        running_ = next.scene;
        if (old) {
            old->onExit();
            old->cleanup();
        }
        running_->onEnterTransitionDidFinish();
        touch_.setDispatchEvents(true);
        return;
    }

    if (next.fade) {
        touch_.setDispatchEvents(false);
        // The old scene gets no exit calls here; it is handed to the transition along with the new
        // one. Touches stay off until the hand-over above.
        auto transition = make<TransitionFade>(old.get(), next.scene.get(), next.duration, next.color);
        running_ = transition;
        transition->onEnter();
        return;
    }

    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    running_ = next.scene;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() { animating_ = true; }

void Director::queueInput(std::function<void()> event) { input_.push_back(std::move(event)); }

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Director::setDisplayStats(bool on) {
    if (on && !stats_) stats_ = std::make_unique<FrameStats>();
    if (!on) stats_.reset();
}

void Director::stepFrame(float dt) {
    const double started = stats_ ? steadySeconds() : 0.0;
    std::vector<std::function<void()>> events;
    events.swap(input_);
    for (auto& event : events) event();

    if (animating_) {
        for (int tick = 0; tick < ticksPerFrame_; ++tick) {
            if (beforeTick_) beforeTick_();
            if (!paused_) {
                scheduler_.update(dt);
                actions_.update(dt);
            }
            if (afterTick_ && !afterTick_()) break;
        }
        MainThreadQueue::instance().drain();
        applyPendingSwitch();
        if (drawsFrames_) drawScene();
        ++frames_;
        totalTime_ += dt;
        if (stats_) {
            const double now = steadySeconds();
            stats_->frameDone(now - started, now, running_.get());
        }
    } else {
        for (int tick = 0; tick < ticksPerFrame_; ++tick) {
            if (beforeTick_) beforeTick_();
            if (afterTick_ && !afterTick_()) break;
        }
        MainThreadQueue::instance().drain();
    }
    AutoreleasePool::instance().drain();
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame(clearColor_);
    if (running_) running_->visit(*renderer_, VisitState());
    if (stats_) stats_->draw(*renderer_);
    renderer_->endFrame();
}

}  // namespace eng
