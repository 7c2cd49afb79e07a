#include "engine/layout/TimelineManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/layout/LayoutInterfaces.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

constexpr const char* kTag = "Timeline";
// Frame steps of 1/60 s summed in double land a hair short of round durations.
constexpr double kEndSlack = 1e-6;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = lerp(a, b, t);
    return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v))));
}

// These hold a key's value until the next key instead of blending.
bool isStep(TimelineProperty p) {
    return p == TimelineProperty::Visible || p == TimelineProperty::Frame;
}

}  // namespace

TimelineManager::TimelineManager() {
    // The address in the key keeps several managers on one node from replacing each other's
    // timers.
    char key[48];
    std::snprintf(key, sizeof key, "eng.TimelineManager.%p", static_cast<void*>(this));
    timerKey_ = key;
}

TimelineManager::~TimelineManager() {
    // Only the pointer is used as a key here: the root may already be gone when it owned us.
    if (ticking_ && root_ && Director::exists())
        Director::instance().scheduler().unschedule(root_, timerKey_);
}

// Matches case exactly and leaves `out` untouched on an unknown name, so the result must be
// checked before `out` is used.
bool TimelineManager::parseProperty(const std::string& name, TimelineProperty& out) {
    static const std::pair<const char*, TimelineProperty> kNames[] = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"color", TimelineProperty::Color},       {"visible", TimelineProperty::Visible},
        {"frame", TimelineProperty::Frame},
    };
    for (const auto& n : kNames)
        if (name == n.first) {
            out = n.second;
            return true;
        }
    return false;
}

bool TimelineManager::parseEase(const std::string& name, TimelineEase& out) {
    static const std::pair<const char*, TimelineEase> kNames[] = {
        {"linear", TimelineEase::Linear},   {"easeIn", TimelineEase::EaseIn},
        {"easeOut", TimelineEase::EaseOut}, {"easeInOut", TimelineEase::EaseInOut},
        {"instant", TimelineEase::Instant},
    };
    for (const auto& n : kNames)
        if (name == n.first) {
            out = n.second;
            return true;
        }
    return false;
}

float TimelineManager::applyEase(TimelineEase ease, float t) {
    t = std::min(1.0f, std::max(0.0f, t));
    switch (ease) {
        case TimelineEase::Linear:
            return t;
        case TimelineEase::EaseIn:
            return t * t;
        case TimelineEase::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case TimelineEase::EaseInOut:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TimelineEase::Instant:
            return t >= 1 ? 1.0f : 0.0f;
    }
    return t;
}

// Building ----------------------------------------------------------------------------------------------

void TimelineManager::setRootNode(Node* root) {
    if (root == root_) return;
    // Both calls work on the old root, so they come before the assignment. The second matters
    // while the delegate hears a completion: running_ is null then, but the timer is still armed.
    if (running_) stopAnimations();
    unscheduleTick();
    root_ = root;
}

bool TimelineManager::addSequence(const std::string& name, float duration, bool autoplay,
                                  const std::string& next) {
    // The negated comparison also refuses a NaN duration.
    if (findSequence(name) || !(duration >= 0)) return false;
    auto seq = std::make_unique<Sequence>();
    seq->name = name;
    seq->duration = duration;
    seq->autoplay = autoplay;
    seq->next = next;
    // Each sequence has its own heap block and none is ever removed, so running_ and the pointers
    // from findSequence stay valid when the vector grows.
    sequences_.push_back(std::move(seq));
    return true;
}

bool TimelineManager::addTrack(const std::string& sequence, Node* node, TimelineProperty property,
                               std::vector<TimelineKeyframe> keys) {
    Sequence* seq = findSequence(sequence);
    if (!seq || !node || keys.empty()) return false;
    // applyTrack needs keys in time order. The stable sort keeps keys of equal time as given, and
    // the last of them wins.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TimelineKeyframe& a, const TimelineKeyframe& b) { return a.time < b.time; });
    Track track;
    track.node = node;
    // Retaining the root would form a cycle, as it owns this manager. The test is made only here,
    // so a root set later would already be retained by its tracks.
    if (node != root_) track.hold = node;
    track.property = property;
    track.keys = std::move(keys);
    // A second track for the same node and property in one timeline replaces the first.
    auto same = std::find_if(seq->tracks.begin(), seq->tracks.end(),
                             [&](const Track& t) { return t.node == node && t.property == property; });
    if (same != seq->tracks.end()) {
        *same = std::move(track);
    } else {
        seq->tracks.push_back(std::move(track));
    }

    // Only the first track for a node and property, across all timelines, records the base; later
    // ones keep it, because the node may have been animated by then.
    bool known = std::any_of(bases_.begin(), bases_.end(),
                             [&](const BaseValue& b) { return b.node == node && b.property == property; });
    if (!known) {
        // The plain node pointer stays good because a track for the same node remains: tracks are
        // replaced only by tracks of the same node.
        BaseValue base{node, property, {}, nullptr};
        captureBase(base);
        bases_.push_back(std::move(base));
    }
    return true;
}

// Reads the live values, so a call in the middle of an animation would make the animated values
// the new bases.
void TimelineManager::rebaseNode(Node* node) {
    for (BaseValue& base : bases_)
        if (base.node == node) captureBase(base);
}

void TimelineManager::rebaseNode(Node* node, TimelineProperty property) {
    for (BaseValue& base : bases_)
        if (base.node == node && base.property == property) captureBase(base);
}

void TimelineManager::captureBase(BaseValue& base) {
    Node* node = base.node;
    switch (base.property) {
        case TimelineProperty::Position:
            base.value.vec = node->getPosition();
            break;
        case TimelineProperty::Scale:
            base.value.vec = Vec2(node->getScaleX(), node->getScaleY());
            break;
        case TimelineProperty::Rotation:
            base.value.vec.x = node->getRotation();
            break;
        case TimelineProperty::Opacity:
            base.value.vec.x = node->getOpacity();
            break;
        case TimelineProperty::Color:
            base.value.color = node->getColor();
            break;
        case TimelineProperty::Visible:
            base.value.flag = node->isVisible();
            break;
        case TimelineProperty::Frame:
            // Keeps the frame object rather than a name, so restoring needs no name. A node that
            // is not a sprite leaves it null.
            if (auto* sprite = dynamic_cast<Sprite*>(node)) base.frame = sprite->getSpriteFrame();
            break;
    }
}

// Queries -----------------------------------------------------------------------------------------------

const TimelineManager::Sequence* TimelineManager::findSequence(const std::string& name) const {
    for (const auto& s : sequences_)
        if (s->name == name) return s.get();
    return nullptr;
}

TimelineManager::Sequence* TimelineManager::findSequence(const std::string& name) {
    for (auto& s : sequences_)
        if (s->name == name) return s.get();
    return nullptr;
}

float TimelineManager::getSequenceDuration(const std::string& name) const {
    const Sequence* s = findSequence(name);
    return s ? s->duration : 0.0f;
}

std::vector<std::string> TimelineManager::getSequenceNames() const {
    std::vector<std::string> names;
    for (const auto& s : sequences_) names.push_back(s->name);
    return names;
}

std::string TimelineManager::getAutoPlaySequenceName() const {
    for (const auto& s : sequences_)
        if (s->autoplay) return s->name;
    return std::string();
}

// Playing -----------------------------------------------------------------------------------------------

void TimelineManager::runAnimationsForSequenceNamed(const std::string& name) {
    Sequence* seq = findSequence(name);
    if (!seq) {
        ENG_LOGW(kTag, "no timeline named '%s'", name.c_str());
        return;
    }
    start(seq);
}

// Also serves as a restart and as the chain step. A timeline it replaces gets no completion, and
// elapsed_ returns to 0 even when the last one overshot.
void TimelineManager::start(Sequence* seq) {
    ++generation_;
    running_ = seq;
    runningName_ = seq->name;
    elapsed_ = 0;
    // Another timeline or a restored base may have changed the sprite since, so the remembered key
    // is dropped and the first frame is applied again.
    for (Track& t : seq->tracks) t.lastFrameKey = -1;
    restoreBaseValues(seq);
    applyAt(seq, 0);
    scheduleTick();
}

// Nodes keep the values they have now. The new generation also tells a step() that is waiting for
// the delegate not to chain.
void TimelineManager::stopAnimations() {
    ++generation_;
    running_ = nullptr;
    runningName_.clear();
    elapsed_ = 0;
    unscheduleTick();
}

void TimelineManager::step(float dt) {
    if (!running_) return;
    // The delegate may drop the last references to the root (and so to us) while we are here.
    RefPtr<TimelineManager> keepAlive(this);
    RefPtr<Node> keepRoot(root_);

    Sequence* seq = running_;
    elapsed_ += dt;
    // With a duration of 1, an elapsed time of 0.9999995 already counts as the end, which saves an
    // extra frame.
    if (elapsed_ + kEndSlack < seq->duration) {
        applyAt(seq, static_cast<float>(elapsed_));
        return;
    }

    // Uses the duration and not the elapsed time, so an overshoot cannot pass the final values.
    applyAt(seq, seq->duration);
    std::string finished = seq->name;
    std::string next = seq->next;
    // Cleared before the delegate is called, so it sees nothing running and a timeline it starts
    // is not wiped afterwards.
    running_ = nullptr;
    runningName_.clear();
    elapsed_ = 0;
    // Comparing running_ alone would miss a delegate that started and then stopped a timeline:
    // running_ is null again, but the generation has moved on by two.
    unsigned generation = ++generation_;
    if (delegate_) delegate_->completedAnimationSequenceNamed(finished);
    if (generation != generation_) return;  // the delegate started or stopped a timeline itself
    // The delegate may have detached the root, which does not always change the generation, hence
    // the second test. An unknown next name leaves running_ null, and the timer is then removed
    // below.
    if (!next.empty() && root_) {
        runAnimationsForSequenceNamed(next);
        if (running_) return;
    }
    unscheduleTick();
}

void TimelineManager::applyAt(Sequence* seq, float time) {
    for (Track& t : seq->tracks) applyTrack(t, time);
}

// Finds the stretch that holds `time` and writes one value to the node. Relies on addTrack having
// refused empty key lists and sorted the rest.
void TimelineManager::applyTrack(Track& track, float time) {
    const std::vector<TimelineKeyframe>& keys = track.keys;
    // The last keyframe at or before `time` (-1: before the first).
    int at = -1;
    for (size_t i = 0; i < keys.size() && keys[i].time <= time; ++i) at = static_cast<int>(i);

    if (track.property == TimelineProperty::Frame) {
        // Before its first key a frame track shows that key's frame. The sprite is touched only
        // when the key changes, not on every tick.
        int shown = std::max(at, 0);
        if (shown == track.lastFrameKey) return;
        track.lastFrameKey = shown;
        applyValue(track.node, track.property, keys[static_cast<size_t>(shown)].value);
        return;
    }
    // With a first key at 0.5 s, its value already holds from time 0.
    if (at < 0) {
        applyValue(track.node, track.property, keys.front().value);
        return;
    }
    size_t i = static_cast<size_t>(at);
    if (i + 1 >= keys.size() || isStep(track.property)) {
        applyValue(track.node, track.property, keys[i].value);
        return;
    }
    const TimelineKeyframe& a = keys[i];
    const TimelineKeyframe& b = keys[i + 1];
    float span = b.time - a.time;
    // The ease comes from the key being approached. Keys at 1 s (x = 10) and 3 s (x = 30, EaseIn)
    // at time 2 give 0.5, eased to 0.25, so x = 15.
    float t = span > 0 ? applyEase(b.ease, (time - a.time) / span) : 1.0f;
    // Blends the vector and the colour whatever the property is; applyValue reads just the part
    // that counts.
    TimelineValue v;
    v.vec = Vec2(lerp(a.value.vec.x, b.value.vec.x, t), lerp(a.value.vec.y, b.value.vec.y, t));
    v.color =
        Color3B(lerpByte(a.value.color.r, b.value.color.r, t), lerpByte(a.value.color.g, b.value.color.g, t),
                lerpByte(a.value.color.b, b.value.color.b, t));
    applyValue(track.node, track.property, v);
}

// Undoes what earlier timelines left behind. Properties this sequence animates are skipped, since
// applyAt sets them right after.
void TimelineManager::restoreBaseValues(const Sequence* seq) {
    for (const BaseValue& base : bases_) {
        bool animated = std::any_of(seq->tracks.begin(), seq->tracks.end(), [&](const Track& t) {
            return t.node == base.node && t.property == base.property;
        });
        if (animated) continue;
        if (base.property == TimelineProperty::Frame) {
            if (auto* sprite = dynamic_cast<Sprite*>(base.node)) sprite->setSpriteFrame(base.frame.get());
        } else {
            applyValue(base.node, base.property, base.value);
        }
    }
}

void TimelineManager::applyValue(Node* node, TimelineProperty property, const TimelineValue& value) {
    switch (property) {
        case TimelineProperty::Position:
            node->setPosition(value.vec);
            break;
        case TimelineProperty::Scale:
            node->setScale(value.vec.x, value.vec.y);
            break;
        case TimelineProperty::Rotation:
            node->setRotation(value.vec.x);
            break;
        case TimelineProperty::Opacity:
            // Clamped and rounded before the cast, because keyframe values are plain floats and
            // may lie outside 0 to 255.
            node->setOpacity(
                static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, value.vec.x)))));
            break;
        case TimelineProperty::Color:
            node->setColor(value.color);
            break;
        case TimelineProperty::Visible:
            node->setVisible(value.flag);
            break;
        case TimelineProperty::Frame:
            if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setDisplayFrame(value.frame);
            break;
    }
}

void TimelineManager::scheduleTick() {
    // Without a root the timeline is still marked as running, but it moves only if step() is
    // called directly.
    if (!root_) return;
    // Every timer call re-arms with the same key; the scheduler replaces rather than duplicates.
    root_->schedule([this](float dt) { step(dt); }, 0, timerKey_);
    ticking_ = true;
}

void TimelineManager::unscheduleTick() {
    // The Director may already be gone at exit; the flag is cleared in either case.
    if (ticking_ && root_ && Director::exists()) root_->unschedule(timerKey_);
    ticking_ = false;
}

}  // namespace eng
