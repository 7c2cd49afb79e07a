/*
 * Keeps a list of actions for each target and steps them in the order the targets were first
 * added. Removing an action marks its entry and stops it at once; compact() later erases marked
 * entries and targets left without any. While update() runs, compact() does nothing, so steps can
 * add or remove actions without shifting the indexes the loop relies on.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

namespace eng {

ActionManager::~ActionManager() { removeAll(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        TargetActions ta;
        ta.paused = paused;
        // The pause argument counts here, for a new target; a target that still has live actions
        // keeps its own pause state.
        ta.order = nextOrder_++;
        it = targets_.emplace(target, std::move(ta)).first;
        targetOrder_.push_back(target);
    } else if (std::all_of(it->second.actions.begin(), it->second.actions.end(),
                           [](const Entry& e) { return e.removed; })) {
        // Only finished entries wait for compaction (possibly of a node that was at this address before):
        // the caller's pause state is the one that holds.
        it->second.paused = paused;
    }
    // Stored before it starts, so the manager already holds a reference when startWithTarget()
    // runs.
    it->second.actions.push_back({RefPtr<Action>(action), false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [target, ta] : targets_)
        for (Entry& e : ta.actions)
            if (e.action.get() == action && !e.removed) {
                // Marked before stop(), so a removal made from within stop() passes over this
                // entry instead of stopping it twice.
                e.removed = true;
                e.action->stop();
            }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (Entry& e : it->second.actions)
        if (!e.removed && e.action->tag() == tag) {
            e.removed = true;
            e.action->stop();
            // One call removes one action, the earliest added with this tag.
            break;
        }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (Entry& e : it->second.actions)
        if (!e.removed) {
            e.removed = true;
            e.action->stop();
        }
    compact();
}

void ActionManager::removeAll() {
    for (auto& [target, ta] : targets_)
        for (Entry& e : ta.actions)
            if (!e.removed) {
                e.removed = true;
                e.action->stop();
            }
    compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    // The returned pointer carries no reference of its own; a caller that keeps it must retain it.
    for (const Entry& e : it->second.actions)
        if (!e.removed && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActions(Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.actions.begin(), it->second.actions.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    // A target without an entry is not remembered as paused.
    if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // A copy, because steps may add targets; those get their first step in the next frame.
    std::vector<Node*> order = targetOrder_;
    for (Node* target : order) {
        auto it = targets_.find(target);
        if (it == targets_.end() || it->second.paused) continue;
        // Index loop: a step may add actions to this target, growing the vector.
        size_t count = it->second.actions.size();
        // The count is taken before the loop, so actions added by a step also wait for the next
        // frame.
        for (size_t i = 0; i < count; ++i) {
            // Looked up on each pass because the previous step may have paused this target, which
            // ends its turn at once.
            auto found = targets_.find(target);
            if (found == targets_.end() || found->second.paused) break;
            Entry& entry = found->second.actions[i];
            if (entry.removed) continue;
            RefPtr<Action> action = entry.action;  // stays alive through its own step
            action->step(dt);
            found = targets_.find(target);
            if (found == targets_.end()) break;
            // Fetched again by index: if the step added an action, the vector may have moved and
            // the earlier reference would dangle.
            Entry& after = found->second.actions[i];
            // An action removed during its own step has already been stopped, so it is skipped
            // here.
            if (!after.removed && action->isDone()) {
                after.removed = true;
                action->stop();
            }
        }
    }
    // Cleared first, or compact() would return without erasing anything.
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (updating_) return;
    for (auto it = targets_.begin(); it != targets_.end();) {
        auto& actions = it->second.actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](const Entry& e) { return e.removed; }),
                      actions.end());
        if (actions.empty()) {
            // The target leaves both containers together, and its pause state goes with it.
            targetOrder_.erase(std::remove(targetOrder_.begin(), targetOrder_.end(), it->first), targetOrder_.end());
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
