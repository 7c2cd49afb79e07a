/*
 * Remembers a switch's state and plays the matching timeline, at rest or sliding, while noting the
 * name of the last one played.
 */
#include "Classes/lobby/PopupOptionBtn.h"

PopupOptionBtn* PopupOptionBtn::create() {
    return eng::autoreleased(new PopupOptionBtn());
}

void PopupOptionBtn::showState(bool on) {
    on_ = on;
    changeAnimation(on ? kOn : kOff);
}

void PopupOptionBtn::switchTo(bool on) {
    on_ = on;
    changeAnimation(on ? kOffToOn : kOnToOff);
}

void PopupOptionBtn::changeAnimation(const std::string& name) {
    lastAnimation_ = name;
    GameObject::changeAnimation(name);
}
