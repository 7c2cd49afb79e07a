// A fixed set of hidden effect nodes of one layout, used in rotation: the front effect is taken for the
// next use and moves to the back, so the oldest one is always reused first.
#pragma once

#include <string>
#include <vector>

#include "Classes/game/GameBubbleEffectManager.h"
#include "engine/base/Ref.h"

class GameEffectPool {
  public:
    /// Drops the current effects (they leave their parent) and reads `count` effects of `file`, hidden,
    /// into `parent`. Answers how many could be read.
    size_t fill(eng::Node* parent, const std::string& file, size_t count);
    /// Removes every effect from its parent and forgets it.
    void clear();
    /// The front effect, now moved to the back; null when the pool is empty. The caller places, shows and
    /// plays it.
    GameBubbleEffectManager* useFront();

    size_t size() const { return effects_.size(); }
    GameBubbleEffectManager* at(size_t index) const { return effects_[index].get(); }

  private:
    std::vector<eng::RefPtr<GameBubbleEffectManager>> effects_;
};
