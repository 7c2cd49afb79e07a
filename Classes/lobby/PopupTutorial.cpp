/*
 * Creates the tutorial popup as an autoreleased object, ready for a parent to hold.
 */
#include "Classes/lobby/PopupTutorial.h"

PopupTutorial* PopupTutorial::create() {
    return eng::autoreleased(new PopupTutorial());
}
