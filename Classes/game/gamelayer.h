// The play-field layer of a game: the root of "ui/game/ui_main_z.ccbi". It owns the bubble field on its
// layout member "bubbleLayer" and the pools of short field effects. When it enters the stage it builds
// the field of a new game: 150 pooled bubbles, the effect pools and six hanging rows.
//
// Aiming and flight, popping and dropping, game flow and timing, floors and monsters, fever and creature
// balls build on the field through bubbleField() and the operations below. The game's per-frame update
// runs the field's push-back (bubbleField()->runPushBack()) as its first step and the field shift
// (bubbleField()->moveField(dt)) at its shift step; nothing is scheduled here until that update exists.
#pragma once

#include <memory>
#include <string>

#include "Classes/frame/BaseLayer.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameEffectPool.h"
#include "engine/base/Ref.h"

class GameBubbleManager;

class gamelayer : public BaseLayer {
  public:
    /// The layout class name of the play-field root.
    static constexpr const char* kLayoutClassName = "gamelayer";
    /// The play-field layout.
    static constexpr const char* kLayoutFile = "ui/game/ui_main_z.ccbi";
    static constexpr const char* kDefaultBlowFile = "effect/ef_DefaultBlow.ccbi";
    static constexpr const char* kFruitBlowFile = "effect/ef_Fruitblow.ccbi";
    static constexpr int kDefaultBlowCount = 20;
    static constexpr int kFruitBlowCount = 5;

    static gamelayer* create();
    gamelayer();
    ~gamelayer() override;
    const char* className() const override { return kLayoutClassName; }

    /// Enters as the "game" screen and builds the field of a new game.
    void onEnter() override;
    void onExit() override;

    /// Binds "bubbleLayer" and "mObjectEffectDepth"; every other named node goes to the member map.
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;

    // The field ---------------------------------------------------------------------------------------
    /// Empties and refills the bubble pool (50 of each type), empties the field, puts `top` back to its
    /// start and refills the effect pools.
    void initBubbleField();
    /// Reads one bubble of `type` into the pool.
    GameBubbleManager* addNewBubble(int type);
    /// Six rows hanging from `top`.
    void addDefaultBubbles();
    /// Links a bubble that came to rest into the field (with the push-back of its neighbours when `push`).
    void crashProcess(GameBubbleManager* bubble, bool push);
    /// Shifts and refills the field after a landing.
    void afterCrashProcess();

    /// Null until the layout bound its "bubbleLayer".
    GameBubbleField* bubbleField() const { return field_.get(); }
    eng::Node* getBubbleLayer() const { return bubbleLayer_.get(); }
    eng::Node* getObjectEffectDepth() const { return objectEffectDepth_.get(); }
    /// Pop and landing effects in the bubble layer.
    GameEffectPool& defaultBlowPool() { return defaultBlowPool_; }
    /// Fruit hit effects in "mObjectEffectDepth".
    GameEffectPool& fruitBlowPool() { return fruitBlowPool_; }

  private:
    eng::RefPtr<eng::Node> bubbleLayer_;
    eng::RefPtr<eng::Node> objectEffectDepth_;
    std::unique_ptr<GameBubbleField> field_;
    GameEffectPool defaultBlowPool_;
    GameEffectPool fruitBlowPool_;
};
