/*
 * Flies a fruit along a curve worked out in advance. makeFruitPositionList samples three Hermite
 * segments into path_, and fruitMovingIsFinish eats that queue from the front, so the path has to
 * be filled before the first move. The picture is drawn at random on the first entry and kept for
 * later flights.
 */
#include "Classes/game/GameFruitManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/data/SettingVal.h"
#include "Classes/frame/Utils.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/base/Random.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Gives 0.5 to 2.4 in steps of 0.1, so a swing is 33 to about 158 points.
float swingFactor() {
    return static_cast<float>(eng::random::uniform32() % 20) * 0.1f + 0.5f;
}

// One Hermite segment from p0 to p1 with tangents m0 and m1, sampled at t = 0, 1/n, ... while t < 1.
void sampleSegment(std::deque<eng::Vec2>& out, const eng::Vec2& p0, const eng::Vec2& p1, const eng::Vec2& m0,
                   const eng::Vec2& m1, int n) {
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float h00 = (1 + 2 * t) * (1 - t) * (1 - t);
        const float h10 = t * (1 - t) * (1 - t);
        const float h01 = t * t * (3 - 2 * t);
        const float h11 = t * t * (t - 1);
        out.push_back(p0 * h00 + m0 * h10 + p1 * h01 + m1 * h11);
    }
}
}  // namespace

GameFruitManager* GameFruitManager::create() {
    return eng::autoreleased(new GameFruitManager());
}

int GameFruitManager::artIndexFor(int fruitLevel, uint32_t draw) {
    // The clamp to 1..40 also keeps the modulo from dividing by zero: level 3 with draw 7 gives 7
    // % 3 + 1 = 2.
    const int levels = std::min(std::max(fruitLevel, 1), kArtCount);
    return static_cast<int>(draw % static_cast<uint32_t>(levels)) + 1;
}

void GameFruitManager::onEnter() {
    GameObject::onEnter();
    if (dressed_) return;  // a pooled fruit keeps its picture between flights
    dressed_ = true;
    char file[32];
    std::snprintf(file, sizeof file, kArtFormat,
                  artIndexFor(MyUserInfo::Inst()->getFruitLevel(), eng::random::uniform32()));
    if (!SettingVal::isLowSpecModeOn()) {
        if (eng::Node* trail = Utils::readNodeFromLayout(kTrailFile, 0, 0)) addChild(trail);
    }
    if (eng::Node* art = Utils::readNodeFromLayout(file, 0, 0)) addChild(art);
}

void GameFruitManager::makeFruitPositionList(const eng::Vec2& target) {
    const eng::Vec2 p0 = getPosition();
    const float fx = swingFactor();
    const float fy = swingFactor();
    eng::Vec2 p1;
    p1.x = p0.x >= target.x ? p0.x + kSwing * fx : p0.x - kSwing * fx;
    p1.y = p0.y - kSwing * fy;
    // With both factors at 1, a fruit at (100, 400) aimed at (320, 880) swings to p1 (34, 334),
    // then rises to p2 (34, 607).
    const eng::Vec2 p2(p1.x, (p1.y + target.y) / 2);
    const eng::Vec2& p3 = target;
    sampleSegment(path_, p0, p1, tangent(p1, p0), tangent(p2, p0),
                  20 + static_cast<int>(eng::random::uniform32() % 10));
    sampleSegment(path_, p1, p2, tangent(p2, p0), tangent(p3, p1),
                  17 + static_cast<int>(eng::random::uniform32() % 10));
    const float dx = p2.x - p3.x, dy = p2.y - p3.y;
    sampleSegment(path_, p2, p3, tangent(p3, p1), tangent(p3, p2),
                  static_cast<int>(2 * std::sqrt(dx * dx + dy * dy) / kSwing));
}

bool GameFruitManager::fruitMovingIsFinish(float dt) {
    // Tested before moving, so the call that uses the last sample still returns false and the next
    // one reports the end.
    if (path_.empty()) return true;
    const int steps = std::max(1, static_cast<int>(dt / kFrame));
    for (int i = 0; i < steps && !path_.empty(); ++i) {
        setPosition(path_.front());
        path_.pop_front();
    }
    return false;
}
