#include "platform/desktop/DisplayLoss.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

#ifdef BC_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace host {

#ifdef BC_HAVE_X11
namespace {

int onDisplayLost(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    ENG_LOGE("Host", "the display %s went away; the game stops", name && *name ? name : "(unknown)");
    eng::flushLog();
    std::fflush(nullptr);
    std::_Exit(kDisplayLostExit);
}

}  // namespace

void watchDisplayLoss() {
    XSetIOErrorHandler(onDisplayLost);
}
#else
void watchDisplayLoss() {}
#endif

}  // namespace host
