#include "Classes/frame/FrameTick.h"

#include "bridge/SoundManager.h"

namespace frame_tick {

void tickServices(float dt) { SoundManager::Inst()->updateGame(dt); }

// Screens join the server exchange and the Facebook results once those holders exist.
void registerScreenHandlers(ServerRequestHandler*, FBManagerHandler*) {}

void deregisterScreenHandlers(ServerRequestHandler*, FBManagerHandler*) {}

void playEffect(const char* file) { SoundManager::Inst()->playEffect(file); }

}  // namespace frame_tick
