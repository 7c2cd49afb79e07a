#include "Classes/game/GameBubbleField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/frame/Utils.h"
#include "Classes/game/GameBubbleManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

constexpr const char* kLogTag = "GameBubbleField";
// Row 0 of a mixed fill holds this many bubbles of each type.
constexpr int kFirstRowPerType = 3;
// A type follows the one above it with this weight (in 100); each other type has kOtherWeight.
constexpr int kSameAsAboveWeight = 70;
constexpr int kOtherWeight = 15;
// An empty field counts its lowest point this far above `top`, so it always refills.
constexpr float kEmptyFieldLow = 100;
// A field this close to the up-line, or to its start height, counts as being there.
constexpr float kShiftTolerance = 3;

std::string bubbleLayoutName(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "char/zombie_%02d.ccbi", type);
    return name;
}

uint32_t randomBelow(uint32_t n) {
    return eng::random::uniform32() % n;
}

}  // namespace

GameBubbleField::GameBubbleField(eng::Node* bubbleLayer, const BubbleFieldGeometry& geometry)
    : layer_(bubbleLayer), geometry_(geometry), top_(geometry.startTop()) {}

GameBubbleField::~GameBubbleField() = default;

void GameBubbleField::resetForGame() {
    for (auto& entry : pool_)
        for (auto& bubble : entry.second) bubble->removeFromParent();
    pool_.clear();
    // Links are cut before a bubble leaves the layer, because the layer may hold its last
    // reference.
    for (GameBubbleManager* bubble : field_) {
        bubble->unlinkAll();
        bubble->removeFromParent();
    }
    field_.clear();
    moving_.clear();
    top_ = geometry_.startTop();
    for (int type = 1; type <= kTypeCount; ++type)
        for (int i = 0; i < kPoolSizePerType; ++i) addNewBubble(type);
}

GameBubbleManager* GameBubbleField::addNewBubble(int type) {
    std::string file = bubbleLayoutName(type);
    auto* bubble = dynamic_cast<GameBubbleManager*>(Utils::readNodeFromLayout(file, 0, 0));
    if (!bubble) {
        eng::logFormat(eng::LogLevel::Error, kLogTag, "%s has no %s root", file.c_str(),
                       GameBubbleManager::kLayoutClassName);
        return nullptr;
    }
    bubble->setType(type);
    bubble->setVisible(false);
    bubble->stopAllActions();
    if (layer_) layer_->addChild(bubble);
    pool_[type].emplace_back(bubble);
    return bubble;
}

GameBubbleManager* GameBubbleField::takeBubble(int type) {
    auto& pooled = pool_[type];
    if (pooled.empty() && !addNewBubble(type)) return nullptr;
    // Holds the bubble while erase drops the pool's own reference.
    eng::RefPtr<GameBubbleManager> bubble = pooled.front();
    pooled.erase(pooled.begin());
    return bubble.get();  // still held by the layer
}

void GameBubbleField::returnBubble(GameBubbleManager* bubble) {
    if (!bubble) return;
    pool_[bubble->getType()].emplace_back(bubble);
    bubble->setVisible(false);
    bubble->stopAllActions();
    // The field's feel may have squashed it or drawn a stand-in in its place: it comes back plain.
    bubble->setScale(1.0f);
    bubble->setOpacity(255);
}

size_t GameBubbleField::pooledCount(int type) const {
    auto it = pool_.find(type);
    return it == pool_.end() ? 0 : it->second.size();
}

float GameBubbleField::rowY(int row) const {
    return top_ - geometry_.halfBubble() - row * geometry_.lineHeight;
}

float GameBubbleField::columnX(int row, int column) const {
    // Odd rows start half a bubble further right: with size 60 and half 30, row 0 has centres at
    // 30 and 90, row 1 at 60 and 120.
    int x0 = row % 2 == 0 ? geometry_.halfBubble() : geometry_.bubbleSize;
    return static_cast<float>(x0 + geometry_.bubbleSize * column);
}

int GameBubbleField::chooseType(int row, int column, int wholeFieldType, int firstRowCounts[kTypeCount],
                                const std::vector<int>& rowAbove) const {
    if (tutorial_) return 1;
    if (oneColourItem_) return wholeFieldType + 1;
    if (row == 0) {
        int k;
        // Draws again while the type is used up, which ends only if some type has room:
        // bubblesPerLine must not exceed kTypeCount * kFirstRowPerType.
        do {
            k = static_cast<int>(randomBelow(kTypeCount));
        } while (firstRowCounts[k] > kFirstRowPerType - 1);
        ++firstRowCounts[k];
        return k + 1;
    }
    int above = rowAbove[column];
    // With type 2 above, q from 0 to 14 gives type 1, 15 to 84 gives type 2 and 85 to 99 gives
    // type 3.
    int q = static_cast<int>(randomBelow(100));
    for (int k = 1; k <= kTypeCount; ++k) {
        int weight = k == above ? kSameAsAboveWeight : kOtherWeight;
        if (q < weight) return k;
        q -= weight;
    }
    return kTypeCount;  // not reached: the weights add up to 100
}

void GameBubbleField::addDefaultBubbles() {
    int wholeFieldType = static_cast<int>(randomBelow(kTypeCount));
    int firstRowCounts[kTypeCount] = {0, 0, 0};
    int columns = geometry_.bubblesPerLine;
    std::vector<int> rowAbove(columns, 0), thisRow(columns, 0);
    for (int row = 0; row < kDefaultRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            int type = chooseType(row, column, wholeFieldType, firstRowCounts, rowAbove);
            // Recorded even when no bubble can be taken, so the row below still has a type to
            // follow.
            thisRow[column] = type;
            GameBubbleManager* bubble = takeBubble(type);
            if (!bubble) continue;
            bubble->setPosition(columnX(row, column), rowY(row));
            bubble->setVisible(true);
            if (lowSpecMode_)
                bubble->stopAllActions();
            else
                bubble->changeAnimation("Default Timeline");
            crashProcess(bubble, false);
        }
        rowAbove.swap(thisRow);
    }
    // The item covers one fill; later refills are mixed again.
    oneColourItem_ = false;
}

void GameBubbleField::crashProcess(GameBubbleManager* bubble, bool push) {
    if (!bubble) return;
    const float a = static_cast<float>(geometry_.quarterBubble());
    // A diagonal push of (b, b) is as long as a sideways push of a: for a = 10, b is about 7.07.
    const float b = std::sqrt(a * a * 0.5f);
    const eng::Vec2 p = bubble->getPosition();
    const float reach = geometry_.bubbleSize + kLinkTolerance;

    auto pushAt = [push](GameBubbleManager* q, float dx, float dy) {
        if (push && q) q->setCrashMoving(dx, dy);
    };
    for (GameBubbleManager* q : field_) {
        if (q == bubble) continue;
        const eng::Vec2 at = q->getPosition();
        if (at.distance(p) >= reach) continue;
        const bool toLeft = at.x < p.x;
        if (std::fabs(at.y - p.y) < kLinkTolerance) {
            if (toLeft) {
                bubble->linkWith(BubbleSide::Left, q);
                pushAt(q, -a, 0);
                // Bubbles behind the touched one get half the push, found through its links;
                // pushAt skips empty sides.
                pushAt(q->getLeft(), -a / 2, 0);
                pushAt(q->getUpperLeft(), -b / 2, b / 2);
                pushAt(q->getLowerLeft(), -b / 2, -b / 2);
            } else {
                bubble->linkWith(BubbleSide::Right, q);
                pushAt(q, a, 0);
                pushAt(q->getRight(), a / 2, 0);
                pushAt(q->getUpperRight(), b / 2, b / 2);
                pushAt(q->getLowerRight(), b / 2, -b / 2);
            }
        } else if (at.y > p.y) {
            if (toLeft) {
                bubble->linkWith(BubbleSide::UpperLeft, q);
                pushAt(q, -b, b);
                pushAt(q->getUpperLeft(), -b / 2, b / 2);
                pushAt(q->getUpperRight(), 0, a / 2);
            } else {
                bubble->linkWith(BubbleSide::UpperRight, q);
                pushAt(q, b, b);
                pushAt(q->getUpperRight(), b / 2, b / 2);
            }
        } else if (toLeft) {
            bubble->linkWith(BubbleSide::LowerLeft, q);
            pushAt(q, -b, -b);
            pushAt(q->getLowerLeft(), -b / 2, -b / 2);
            pushAt(q->getLowerRight(), 0, -a / 2);
        } else {
            bubble->linkWith(BubbleSide::LowerRight, q);
            pushAt(q, b, -b);
            pushAt(q->getLowerRight(), b / 2, -b / 2);
        }
    }
    field_.insert(bubble);
}

void GameBubbleField::removeFromField(GameBubbleManager* bubble) {
    if (!bubble) return;
    bubble->unlinkAll();
    field_.erase(bubble);
    // moveField must not go on shifting a bubble that has left and may already wait in a pool.
    moving_.erase(std::remove(moving_.begin(), moving_.end(), bubble), moving_.end());
}

float GameBubbleField::lowestY() const {
    float low = top_ + kEmptyFieldLow;
    for (GameBubbleManager* bubble : field_) low = std::min(low, bubble->getPositionY());
    return low;
}

// Lifts the field by one row when it hangs below the up-line, otherwise lowers it as far as it may
// go and refills it when too little is left. It compares real positions with top_, so it belongs
// after any running shift has ended.
void GameBubbleField::afterCrashProcess() {
    const float line = geometry_.lineHeight;
    const float upLine = geometry_.upLine;
    float low = lowestY();
    if (low < upLine) {
        top_ += line;
        shiftAll(line, true);
        return;
    }
    if (std::fabs(low - upLine) < kShiftTolerance) return;

    // How many rows the field may come down without rising above its start or reaching below the up-line.
    float t = top_;
    int rows = 0;
    while (t - line >= geometry_.startTop() - kShiftTolerance && low - line >= upLine) {
        t -= line;
        low -= line;
        ++rows;
    }
    if (low > geometry_.refillLine) {
        // Raising top_ first builds the new rows directly above the old highest row. The field
        // then comes down by those rows plus the ones counted above, so top_ ends lower only by
        // the counted ones.
        top_ += kDefaultRows * line;
        addDefaultBubbles();
        rows += kDefaultRows;
    } else if (rows == 0) {
        return;
    }
    top_ -= rows * line;
    shiftAll(rows * line, false);
}

void GameBubbleField::shiftAll(float dy, bool up) {
    // Every field bubble gets the new target, so the list is exactly the field in field order.
    moving_.assign(field_.begin(), field_.end());
    for (GameBubbleManager* bubble : moving_) bubble->setTargetDy(dy, up);
}

void GameBubbleField::runPushBack() {
    for (GameBubbleManager* bubble : field_)
        if (bubble->isCrashMoving()) bubble->runCrashMoving();
}

void GameBubbleField::moveField(float dt) {
    if (moving_.empty()) return;
    const float step = geometry_.shiftSpeed * dt;
    bool lastArrived = false;
    // shiftAll gave every bubble here the same distance and all take the same step, so the last
    // answer stands for the whole list.
    for (GameBubbleManager* bubble : moving_) lastArrived = bubble->moveToTargetDyWithDy(step);
    if (lastArrived) moving_.clear();
}
