// Runs the actions of every node, once per frame, in the order they were added.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

/// The Director's action manager; main thread only. Screens use Node::runAction and friends instead.
class ActionManager {
public:
    /// Stops every action still running.
    ~ActionManager();

    /// Starts `action` on `target` (the manager retains it). A paused target keeps it waiting.
    /// `paused` counts when the target has no live action yet; later additions join its current state.
    /// Null action or target: ignored.
    void addAction(Action* action, Node* target, bool paused);
    /// Each remove calls stop() on what it finds and drops it; ByTag removes the first match only.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();
    /// The first live action of `target` with `tag`; null when none. Not owning.
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActions(Node* target) const;

    /// Holds or releases every action of `target`; ignored for a target without actions.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// Steps every action of every unpaused target. Finished actions are stopped and dropped.
    /// Actions and targets removed during the step are not stepped again.
    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        bool removed = false;
    };
    struct TargetActions {
        std::vector<Entry> actions;
        bool paused = false;
        unsigned long order = 0;
    };
    std::unordered_map<Node*, TargetActions> targets_;
    std::vector<Node*> targetOrder_;
    unsigned long nextOrder_ = 0;
    bool updating_ = false;

    void compact();
};

}  // namespace eng
