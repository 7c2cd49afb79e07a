/*
 * Fades between two scenes by raising a cover to full opacity, swapping the scenes behind it and
 * lowering it again. update() drives both halves, calling swapScenes() between them and the
 * Director at the end; abandon() ends the fade early and takes both scenes down.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

namespace eng {

TransitionFade::TransitionFade(Scene* outgoing, Scene* incoming, float duration, Color3B color)
    : out_(outgoing), in_(incoming), cover_(make<LayerColor>(Color4B(color, 0))), duration_(std::max(duration, 0.0f)) {
    addChild(cover_.get(), 1000);
}

TransitionFade::~TransitionFade() = default;

void TransitionFade::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
    if (!out_) swapScenes();  // nothing to cover: start uncovering at once
}

uint8_t TransitionFade::coverOpacity() const { return cover_->getOpacity(); }

void TransitionFade::swapScenes() {
    swapped_ = true;
    if (out_) {
        if (out_->isRunning()) {
            out_->onExitTransitionDidStart();
            out_->onExit();
        }
        out_->cleanup();
        out_.reset();
    }
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionFade::abandon() {
    done_ = true;
    unscheduleUpdate();
    for (RefPtr<Scene>* held : {&out_, &in_}) {
        if (!*held) continue;
        // A local reference keeps the scene alive through its exit calls, although the member is
        // already cleared.
        RefPtr<Scene> scene = *held;
        held->reset();
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
}

void TransitionFade::update(float dt) {
    if (done_) return;
    elapsed_ += dt;
    float half = duration_ / 2;
    if (!swapped_) {
        // With a duration of 1, 0.25 elapsed gives t = 0.5 and opacity 127. A zero duration covers
        // fully at once.
        float t = half > 0 ? std::min(1.0f, elapsed_ / half) : 1.0f;
        cover_->setOpacity(static_cast<uint8_t>(255 * t));
        if (t >= 1) {
            swapScenes();
            // Drops any overshoot from a long frame, so uncovering starts from full cover.
            elapsed_ = half;
        }
        return;
    }
    float t = half > 0 ? std::min(1.0f, (elapsed_ - half) / half) : 1.0f;
    cover_->setOpacity(static_cast<uint8_t>(255 * (1 - t)));
    if (t >= 1) {
        done_ = true;
        unscheduleUpdate();
        Director::instance().transitionFinished(this, in_.get());
    }
}

void TransitionFade::visit(Renderer& renderer, const VisitState& state) {
    // The scenes are not children, so they are drawn here, before Scene::visit() draws the cover
    // over them.
    if (out_) out_->visit(renderer, state);
    if (swapped_ && in_) in_->visit(renderer, state);
    Scene::visit(renderer, state);
}

}  // namespace eng
