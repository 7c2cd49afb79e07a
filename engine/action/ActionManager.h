// Runs the actions of every node, once per frame, in the order they were added.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class ActionManager {
public:
    ~ActionManager();

    /// Starts `action` on `target` (the manager retains it). A paused target keeps it waiting.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAll();
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActions(Node* target) const;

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
