#include "Classes/game/BubbleGroups.h"

#include <algorithm>
#include <cmath>

#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"

namespace bubble_groups {

namespace {

// The order in which a group grows over the neighbours of a bubble.
constexpr BubbleSide kGrowOrder[kBubbleSideCount] = {BubbleSide::UpperLeft, BubbleSide::UpperRight,
                                                     BubbleSide::Left,      BubbleSide::Right,
                                                     BubbleSide::LowerLeft, BubbleSide::LowerRight};
// A bubble this close to the line of the highest row hangs from it.
constexpr float kRowTolerance = 3;

void growOver(GameBubbleManager* from, Group& group, int type) {
    for (BubbleSide side : kGrowOrder) checkBubbleGroup(from->getNeighbour(side), group, type);
}

// A stamp no bubble carries yet, for one search over the field.
unsigned nextStamp() {
    static unsigned stamp = 0;
    return ++stamp;
}

}  // namespace

void checkBubbleGroup(GameBubbleManager* candidate, Group& group, int type) {
    if (!candidate) return;
    if (type >= 0 && candidate->getType() != type) return;
    if (std::find(group.begin(), group.end(), candidate) != group.end()) return;
    group.push_back(candidate);
}

bool makePopBubbleGroup(GameBubbleField& field, GameBubbleManager* shot, bool feverMode, Group& pop) {
    pop.clear();
    if (!shot) return false;
    pop.push_back(shot);
    for (size_t i = 0; i < pop.size(); ++i) growOver(pop[i], pop, pop[i]->getType());
    if (static_cast<int>(pop.size()) < kMinPopSize) {
        pop.clear();
        return false;
    }
    if (feverMode) {
        const size_t sameColour = pop.size();
        for (size_t i = 0; i < sameColour; ++i) growOver(pop[i], pop, -1);
    }
    for (GameBubbleManager* b : pop) field.removeFromField(b);
    return true;
}

void makeDropBubbleGroup(GameBubbleField& field, Group& drop) {
    drop.clear();
    const unsigned supported = nextStamp();
    const float highestRowY = field.top() - field.geometry().halfBubble();
    // Breadth-first from each bubble of the highest row; `frontier` is reused storage.
    static Group frontier;
    for (GameBubbleManager* b : field.field()) {
        if (std::fabs(b->getPositionY() - highestRowY) >= kRowTolerance) continue;
        if (b->getSearchStamp() == supported) continue;
        frontier.clear();
        frontier.push_back(b);
        b->setSearchStamp(supported);
        for (size_t i = 0; i < frontier.size(); ++i)
            for (BubbleSide side : kGrowOrder) {
                GameBubbleManager* n = frontier[i]->getNeighbour(side);
                if (!n || n->getSearchStamp() == supported) continue;
                n->setSearchStamp(supported);
                frontier.push_back(n);
            }
    }
    for (GameBubbleManager* b : field.field())
        if (b->getSearchStamp() != supported) drop.push_back(b);
    for (GameBubbleManager* b : drop) field.removeFromField(b);
}

}  // namespace bubble_groups
