// The groups a landing sets off: the same-coloured group of the landed bubble (with one ring of any
// colour around it in fever mode), and the bubbles that no longer hang from the highest row. Both leave
// the field with their links cleared.
#pragma once

#include <vector>

class GameBubbleField;
class GameBubbleManager;

namespace bubble_groups {

using Group = std::vector<GameBubbleManager*>;

/// Groups of fewer bubbles do not pop.
constexpr int kMinPopSize = 3;

/// Appends `candidate` to `group` when it is a bubble not yet in it and of `type` (any type when < 0).
void checkBubbleGroup(GameBubbleManager* candidate, Group& group, int type);

/// The group of `shot` grown breadth-first over its six neighbours, in the order upper-left, upper-right,
/// left, right, lower-left, lower-right. When it counts kMinPopSize or more it leaves the field (after the
/// ring of fever mode joins it) and the answer is true; otherwise nothing changes.
bool makePopBubbleGroup(GameBubbleField& field, GameBubbleManager* shot, bool feverMode, Group& pop);

/// Every field bubble not connected to the highest row, in field order, out of the field.
void makeDropBubbleGroup(GameBubbleField& field, Group& drop);

}  // namespace bubble_groups
