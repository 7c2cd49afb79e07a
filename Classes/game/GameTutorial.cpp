/*
 * Walks a first game through steps 0 to 5 and answers what to do with each event. A release leads
 * from 0 to 1 and from 3 to 4, a landing from 1 to 2 and from 4 to 5, and a long enough drag from
 * 2 to 3. In steps 1, 4 and 5 touches are not passed on.
 */
#include "Classes/game/GameTutorial.h"

GameTutorial::Answer GameTutorial::touchBegan() {
    Answer a;
    drag_ = 0;
    if (!on_) return a.pass = true, a;
    switch (step_) {
        case 0:
        case 3:
            a.pass = true;
            break;
        case 2:
            a.hideGuide = true, a.pass = true;
            break;
        default:
            break;
    }
    return a;
}

GameTutorial::Answer GameTutorial::touchMoved(float distance) {
    Answer a;
    if (!on_) return a.pass = true, a;
    if (step_ == 0 || step_ == 3) return a.pass = true, a;
    if (step_ == 2) {
        drag_ += distance;
        a.pass = true;
        // Moves of 12 and 9 in one touch sum to 21 and reach step 3.
        if (drag_ > kDragToLearn) step_ = 3;
    }
    return a;
}

GameTutorial::Answer GameTutorial::touchEnded() {
    Answer a;
    if (!on_) return a.pass = true, a;
    switch (step_) {
        case 0:
            step_ = 1, a.hideGuide = true, a.pass = true;
            break;
        case 3:
            step_ = 4, a.hideGuide = true, a.pass = true;
            break;
        case 2:
            a.showGuide = true;
            break;
        default:
            break;
    }
    return a;
}

GameTutorial::Answer GameTutorial::landed() {
    Answer a;
    if (!on_) return a;
    if (step_ == 1)
        step_ = 2, a.showGuide = true, a.pressHint = true;
    else if (step_ == 4)
        step_ = 5, a.showGuide = true, a.ballHint = true;
    return a;
}
