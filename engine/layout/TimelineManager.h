// The named timelines of one layout file. Each timeline has a duration, an optional "autoplay" flag and
// an optional "next" timeline it chains into; per node it holds tracks of keyframes for position, scale,
// rotation, opacity, colour, visibility and the sprite frame. The reader stores the manager as the
// layout root's user object.
//
// Playing: a running timeline advances by the frame's dt from a timer on the root node, so it only moves
// while the root is on the stage and not paused (and stops for good when the root is cleaned up).
// Starting a timeline replaces the running one; properties animated by some other timeline but not by
// this one return to the values the layout gave them. At the end every track sits exactly on its value
// at the timeline's duration; then the delegate hears the completion, and the "next" timeline starts
// (unless the delegate started or stopped one itself). A timeline never completes inside the call that
// starts it, so a zero-length loop costs one frame per round.
//
// Interpolation: a keyframe's ease shapes the stretch that ends at it; "instant" holds the previous
// value until the keyframe's time. Visibility and frames are steps (the last keyframe reached wins).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Node;
class SpriteFrame;
class TimelineDelegate;

/// What a track animates, and how a keyframe's stretch is shaped (see above).
enum class TimelineProperty { Position, Scale, Rotation, Opacity, Color, Visible, Frame };
enum class TimelineEase { Linear, EaseIn, EaseOut, EaseInOut, Instant };

/// One keyframe value; which members count depends on the property.
struct TimelineValue {
    Vec2 vec;           // position; scale x, y; rotation and opacity in vec.x
    Color3B color;      // colour
    bool flag = true;   // visible
    std::string frame;  // sprite frame name
};

/// A value at `time` seconds into the timeline, reached with `ease`.
struct TimelineKeyframe {
    float time = 0;
    TimelineValue value;
    TimelineEase ease = TimelineEase::Linear;
};

/// Main thread only. Tracks retain their nodes, except the root's own tracks.
class TimelineManager : public Ref {
  public:
    /// An empty manager with no root (autoreleased); the reader makes one per layout file.
    static TimelineManager* create() { return autoreleased(new TimelineManager()); }
    TimelineManager();
    ~TimelineManager() override;

    /// Layout names of properties ("position", "scale", "rotation", "opacity", "color", "visible", "frame").
    static bool parseProperty(const std::string& name, TimelineProperty& out);
    /// "linear", "easeIn", "easeOut", "easeInOut", "instant".
    static bool parseEase(const std::string& name, TimelineEase& out);
    /// Eased progress for a linear progress t in [0, 1] (quadratic curves; instant answers 0 before 1).
    static float applyEase(TimelineEase ease, float t);

    // Building ----------------------------------------------------------------------------------------
    /// The node whose timer drives the timelines (not owned: the root owns the manager). Null detaches:
    /// the running timeline stops without completing.
    void setRootNode(Node* root);
    Node* getRootNode() const { return root_; }
    /// Declares a timeline. False (nothing changes) when the name is taken or the duration is negative.
    bool addSequence(const std::string& name, float duration, bool autoplay = false,
                     const std::string& next = "");
    /// Adds the track of `property` on `node` to `sequence` (keyframes in any order). The node's current
    /// value becomes the value other timelines restore. False when the sequence is unknown or keys empty.
    bool addTrack(const std::string& sequence, Node* node, TimelineProperty property,
                  std::vector<TimelineKeyframe> keys);
    /// Takes `node`'s current values as the ones timelines restore (after the node was placed anew).
    void rebaseNode(Node* node);
    /// The same for one property only (a picture swapped while a timeline may be moving the node).
    void rebaseNode(Node* node, TimelineProperty property);

    // Queries -----------------------------------------------------------------------------------------
    bool hasSequence(const std::string& name) const { return findSequence(name) != nullptr; }
    /// The duration in seconds; 0 for an unknown name.
    float getSequenceDuration(const std::string& name) const;
    /// The names in the order they were declared.
    std::vector<std::string> getSequenceNames() const;
    /// The first timeline marked autoplay; "" when none.
    std::string getAutoPlaySequenceName() const;
    /// "" while nothing runs.
    const std::string& getRunningSequenceName() const { return runningName_; }
    /// Seconds into the running timeline.
    float getRunningSequenceTime() const { return static_cast<float>(elapsed_); }

    // Playing -----------------------------------------------------------------------------------------
    /// Starts `name` from its beginning (values at time 0 are applied at once). An unknown name logs one
    /// Warn and changes nothing.
    void runAnimationsForSequenceNamed(const std::string& name);
    /// Stops the running timeline where it is, without a completion.
    void stopAnimations();
    /// Not owned; the delegate detaches itself (setDelegate(nullptr)) before it goes away.
    void setDelegate(TimelineDelegate* delegate) { delegate_ = delegate; }
    TimelineDelegate* getDelegate() const { return delegate_; }

    /// Advances the running timeline by dt seconds (the root's timer calls this every frame).
    void step(float dt);

  private:
    struct Track {
        Node* node = nullptr;
        RefPtr<Node> hold;  // null for the root itself (the root owns this manager)
        TimelineProperty property;
        std::vector<TimelineKeyframe> keys;
        int lastFrameKey = -1;  // frame tracks: the keyframe whose frame is shown
    };
    struct Sequence {
        std::string name;
        float duration = 0;
        bool autoplay = false;
        std::string next;
        std::vector<Track> tracks;
    };
    struct BaseValue {
        Node* node;
        TimelineProperty property;
        TimelineValue value;
        RefPtr<SpriteFrame> frame;  // frame property: the frame the layout showed
    };

    const Sequence* findSequence(const std::string& name) const;
    Sequence* findSequence(const std::string& name);
    void start(Sequence* sequence);
    void applyAt(Sequence* sequence, float time);
    void applyTrack(Track& track, float time);
    void restoreBaseValues(const Sequence* sequence);
    static void captureBase(BaseValue& base);
    static void applyValue(Node* node, TimelineProperty property, const TimelineValue& value);
    void scheduleTick();
    void unscheduleTick();

    std::vector<std::unique_ptr<Sequence>> sequences_;
    std::vector<BaseValue> bases_;
    Node* root_ = nullptr;                  // not owning
    TimelineDelegate* delegate_ = nullptr;  // not owning
    Sequence* running_ = nullptr;
    std::string runningName_;
    double elapsed_ = 0;
    unsigned generation_ = 0;  // bumped by every start and stop
    bool ticking_ = false;
    std::string timerKey_;
};

}  // namespace eng
