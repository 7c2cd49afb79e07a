#include "Classes/frame/NativeEntryPoints.h"

#include "Classes/frame/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/TextureCache.h"

namespace {

bool gStarted = false;

/// The first call sizes the view and runs the application; a later one restores after a context loss.
void startOrRestore(int width, int height, const char* caller) {
    if (!gStarted) {
        gStarted = true;
        eng::Director::instance().setFrameSize(eng::Size(float(width), float(height)));
        GameApplication::createShared()->run();
        return;
    }
    // Our renderer keeps its textures across a focus change; what is left of the restore is to let the
    // objects that cache drawing state rebuild it.
    ENG_LOGI("GameApplication", "%s: graphics context restored (%dx%d)", caller, width, height);
    eng::NotificationCenter::instance().postNotification(native_entry::kComeToForeground);
}

}  // namespace

extern "C" void bcRendererNativeInit(int width, int height) {
    startOrRestore(width, height, "renderer start");
}

extern "C" void bcNativeOnWindowFocus(int width, int height) {
    startOrRestore(width, height, "window focus");
}

namespace native_entry {
bool applicationStarted() {
    return gStarted;
}
void resetForTests() {
    gStarted = false;
}
}  // namespace native_entry
