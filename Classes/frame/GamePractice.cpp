#include "Classes/frame/GamePractice.h"

namespace game_practice {
namespace {
bool on = false;
bool offeredAtTitle = false;
Options chosen;
}  // namespace

void setOfferedFromTitle(bool fromTitle) {
    offeredAtTitle = fromTitle;
}

bool offeredFromTitle() {
    return offeredAtTitle;
}

void begin(const Options& options) {
    on = true;
    chosen = options;
}

void end() {
    on = false;
    chosen = Options();
}

bool active() {
    return on;
}

bool untimed() {
    return on && chosen.untimed;
}

bool fromTitle() {
    return on && chosen.fromTitle;
}

}  // namespace game_practice
