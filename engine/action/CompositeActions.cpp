/*
 * Turns one progress value, or a time step, into calls on child actions. Sequence, Spawn and
 * Repeat receive progress in update(), scale it to their children's time and hand each child its
 * local share; RepeatForever forwards step() instead and restarts its child when that is done. A
 * child goes through startWithTarget(), then update() or step(), then stop(). Since a child may
 * stop its composite in the middle of a call, start and stop both change run_, and a loop returns
 * once the value it noted differs.
 */
#include "engine/action/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {

float sumOfDurations(const std::vector<FiniteTimeAction*>& actions) {
    float sum = 0;
    for (FiniteTimeAction* a : actions)
        if (a) sum += a->duration();
    return sum;
}

float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions)
        if (a) longest = std::max(longest, a->duration());
    return longest;
}

// Every clone of an action has the dynamic type of the original.
template <class T>
T* cloneOf(const T* action) {
    return static_cast<T*>(action->clone());
}

// A child listed twice comes out as two separate clones. The result holds plain pointers, so the
// new composite has to retain them.
std::vector<FiniteTimeAction*> clonesOf(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (const auto& a : actions) out.push_back(cloneOf(a.get()));
    return out;
}

}  // namespace

// Sequence -----------------------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(sumOfDurations(actions)) {
    float end = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            ENG_LOGW("Action", "Sequence: a null action is skipped");
            continue;
        }
        end += a->duration();
        actions_.emplace_back(a);
        // Durations 0.2, 0 and 0.3 give ends 0.2, 0.2 and 0.5; an instant shares its end with the
        // child before it.
        ends_.push_back(end);
    }
}

Sequence* Sequence::clone() const {
    return create(clonesOf(actions_));
}

// Starts no child: update() does that when the turn comes, so the child reads the node as it is
// then.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    ++run_;
    // Children before current_ were already stopped by update() and later ones have not started,
    // so one stop() is enough. Clearing the flag first keeps a nested stop() from stopping the
    // child twice.
    if (currentStarted_ && current_ < actions_.size()) {
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!target_) return;
    const unsigned run = run_;
    const float now = ends_.empty() ? 0 : t * ends_.back();
    // One call may finish several children. With ends 0.2, 0.2 and 0.5, t = 0.5 gives now = 0.25:
    // the first two get update(1) and the third gets 0.05 / 0.3, about 0.17.
    while (current_ < actions_.size()) {
        FiniteTimeAction* child = actions_[current_].get();
        if (!currentStarted_) {
            currentStarted_ = true;
            child->startWithTarget(target_);
        }
        const float begin = current_ == 0 ? 0 : ends_[current_ - 1];
        const float end = ends_[current_];
        // At t = 1 the times are not compared, so rounding cannot leave the last child short of
        // its end.
        if (t < 1 && now < end) {
            // An instant is only ever told its end; it waits here for its turn (an ease may go back).
            if (end > begin) child->update(std::max(0.0f, (now - begin) / (end - begin)));
            return;
        }
        // This child is over (an instant's turn has come): its end value, once, then the next one.
        child->update(1);
        // After a stop or restart from inside the child, current_ belongs to another run and must
        // not be advanced here.
        if (run != run_) return;
        currentStarted_ = false;
        child->stop();
        ++current_;
    }
}

// Spawn --------------------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(actions));
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(longestDuration(actions)), longest_(longestDuration(actions)) {
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            ENG_LOGW("Action", "Spawn: a null action is skipped");
            continue;
        }
        // One object cannot run twice at the same time: a repeated child runs as a copy.
        bool seen =
            std::any_of(actions_.begin(), actions_.end(), [a](const auto& held) { return held.get() == a; });
        actions_.emplace_back(seen ? cloneOf(a) : a);
    }
    // Children count as finished until the start, so stop() on a Spawn that has not run leaves
    // them alone.
    finished_.assign(actions_.size(), true);
}

Spawn* Spawn::clone() const {
    return create(clonesOf(actions_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    ++run_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        finished_[i] = true;
        actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    const unsigned run = run_;
    const float now = t * longest_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* child = actions_[i].get();
        const float d = child->duration();
        // With children of 1 and 2 seconds, t = 0.5 gives now = 1: the first ends and the second
        // gets 0.5. A child without duration ends on the first update, which also avoids dividing
        // by zero.
        const float local = (t >= 1 || d <= 0) ? 1.0f : now / d;
        if (local < 1) {
            child->update(local);
            if (run != run_) return;
            continue;
        }
        child->update(1);
        if (run != run_) return;
        finished_[i] = true;
        child->stop();
    }
}

// Repeat -------------------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        ENG_LOGW("Action", "Repeat of a null action");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action ? action->duration() * static_cast<float>(times) : 0),
      inner_(action),
      times_(times) {}

Repeat* Repeat::clone() const {
    return autoreleased(new Repeat(inner_ ? cloneOf(inner_.get()) : nullptr, times_));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    round_ = 0;
    roundStarted_ = false;
}

void Repeat::stop() {
    ++run_;
    if (roundStarted_ && inner_) {
        roundStarted_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!target_ || !inner_) return;
    const unsigned run = run_;
    const float d = inner_->duration();
    const float now = t * d * static_cast<float>(times_);
    // With d = 0.5 and 3 rounds, t = 0.5 gives now = 0.75: round 0 ends and round 1 gets 0.25 /
    // 0.5 = 0.5. With d = 0 the rounds all run in the first update; with zero times the child is
    // not started.
    while (round_ < times_) {
        if (!roundStarted_) {
            roundStarted_ = true;
            inner_->startWithTarget(target_);
        }
        const float begin = d * static_cast<float>(round_);
        if (t < 1 && now < begin + d) {
            // Finished rounds are not reopened: progress that falls back holds this round at its
            // start.
            if (d > 0) inner_->update(std::max(0.0f, (now - begin) / d));
            return;
        }
        inner_->update(1);
        if (run != run_) return;
        roundStarted_ = false;
        inner_->stop();
        ++round_;
    }
}

// RepeatForever ------------------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        ENG_LOGW("Action", "RepeatForever of a null action");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) {}

RepeatForever* RepeatForever::clone() const {
    return autoreleased(new RepeatForever(inner_ ? cloneOf(inner_.get()) : nullptr));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++run_;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    ++run_;
    if (inner_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_ || !inner_) return;
    const unsigned run = run_;
    inner_->step(dt);
    if (run != run_) return;
    // With a 0.5 second child that is 0.4 in, a step of 0.8 leaves elapsed at 1.2: the carry of
    // 0.7 completes one more round and the remaining 0.2 goes into the round after.
    for (int rounds = 1; inner_->isDone(); ++rounds) {
        const float d = inner_->duration();
        float carry = inner_->elapsed() - d;
        const bool last = rounds >= kMaxRoundsPerStep;
        // In the last permitted round fmod folds the leftover time into a single period, 1.1 over
        // 0.25 becoming 0.1. A zero duration would make it NaN, hence the test.
        if (last) carry = d > 0 ? std::fmod(carry, d) : 0;
        inner_->stop();
        inner_->startWithTarget(target_);
        inner_->step(0);  // a round's first step puts it at its start
        if (run != run_) return;
        inner_->step(carry);
        if (run != run_) return;
        if (last) break;
    }
}

}  // namespace eng
