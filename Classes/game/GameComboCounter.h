// The combo of a game: every shot that pops adds one; the combo ends when no shot popped within the combo
// duration. Its number shows on the combo node, read on first use under the effect depth of the game
// screen.
#pragma once

#include "engine/base/Ref.h"

namespace eng {
class Node;
}

class GameComboCounter {
  public:
    static constexpr const char* kLayoutFile = "ui/game/ani_combo.ccbi";
    /// The number label inside the combo node.
    static constexpr int kNumberTag = 801;
    static constexpr float kNodeX = 320;
    static constexpr float kNodeY = 80;
    /// The combo the 20-combo mission counts.
    static constexpr int kMissionCombo = 20;

    /// `parent` (not owning, may be null) receives the combo node on first use.
    void resetForGame(eng::Node* parent, float duration);

    /// A shot popped: the combo grows, its timer restarts and the node shows it. Answers whether the
    /// combo has just become exactly kMissionCombo.
    bool addPop();
    /// One frame of the timer; answers true in the frame the combo runs out (combo back to 0). The timer
    /// is held at 0 in fever mode and stands still in last-shot mode.
    bool update(float dt, bool feverMode, bool lastShotMode);

    /// The timer starts over (the restart after magic time); the combo stays.
    void resetTimer() { timer_ = 0; }
    /// Shows `n` on the combo node, or hides it for n < 1.
    void refreshComboNode(int n);

    int combo() const { return combo_; }
    float timer() const { return timer_; }
    float duration() const { return duration_; }
    eng::Node* node() const { return node_.get(); }

  private:
    eng::Node* parent_ = nullptr;
    eng::RefPtr<eng::Node> node_;
    int combo_ = 0;
    float timer_ = 0;
    float duration_ = 0;
};
