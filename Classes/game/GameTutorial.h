// The guided steps of a player's first game: which touches reach the shooter at each step, when the
// dimming block and the pointing hand show, and what they say. The play field asks it at every touch and
// landing and shows what it answers.
#pragma once

class GameTutorial {
  public:
    /// A drag longer than this (summed over one touch) teaches aiming.
    static constexpr float kDragToLearn = 20.0f;

    /// What the play field does with one event.
    struct Answer {
        bool pass = false;       ///< the event goes on to aiming and shooting as usual
        bool hideGuide = false;  ///< block and hand hide (before passing the event on)
        bool showGuide = false;  ///< block and hand show again
        bool pressHint = false;  ///< the hand plays "hand_click" and asks to press and drag
        bool ballHint = false;   ///< the hand turns to point at the creature ball
    };

    void start(bool on) { on_ = on, step_ = 0, drag_ = 0; }
    bool isOn() const { return on_; }
    int step() const { return step_; }
    float drag() const { return drag_; }

    Answer touchBegan();
    Answer touchMoved(float distance);
    /// At a touch that ends; step 2 never fires (the drag teaches, the release does not shoot).
    Answer touchEnded();
    Answer landed();
    /// The creature ball's button only works at the last step.
    bool allowsCreatureBall() const { return !on_ || step_ == 5; }

  private:
    bool on_ = false;
    int step_ = 0;
    float drag_ = 0;
};
