// A fruit on its way from a popped or fallen bubble to the monster: the root of "fruit/fruit_base.ccbi".
// When it enters it picks one of the fruit pictures the player's fruit level has unlocked and puts the
// trail behind it. Its path is sampled once at launch; it moves one sample per 1/60 s.
#pragma once

#include <deque>

#include "Classes/frame/GameObject.h"
#include "engine/base/Geometry.h"

class GameFruitManager : public GameObject {
  public:
    static constexpr const char* kLayoutClassName = "GameFruitManager";
    static constexpr const char* kBaseFile = "fruit/fruit_base.ccbi";
    static constexpr const char* kArtFormat = "fruit/%02d.ccbi";
    static constexpr const char* kTrailFile = "effect/ef_flytail.ccbi";
    /// Fruit pictures that exist; a fruit level past them picks among these.
    static constexpr int kArtCount = 40;
    /// The first swing away from the target, in points.
    static constexpr float kSwing = 66;

    static GameFruitManager* create();
    const char* className() const override { return kLayoutClassName; }

    /// Adds the trail (outside low-spec mode) and a fruit picture, once.
    void onEnter() override;

    static eng::Vec2 tangent(const eng::Vec2& a, const eng::Vec2& b) { return (a - b) * 0.5f; }
    /// Appends the curve from the current position to `target` to the path.
    void makeFruitPositionList(const eng::Vec2& target);
    /// Moves along the path (dt / (1/60) samples, at least one); true once the path is empty.
    bool fruitMovingIsFinish(float dt);

    /// The fruit picture index (1-based) for a fruit level and a random draw.
    static int artIndexFor(int fruitLevel, uint32_t draw);

    bool isShowDamage() const { return showDamage_; }
    void setShowDamage(bool on) { showDamage_ = on; }
    const std::deque<eng::Vec2>& path() const { return path_; }
    void clearPath() { path_.clear(); }

  private:
    bool showDamage_ = true;
    bool dressed_ = false;
    std::deque<eng::Vec2> path_;
};
