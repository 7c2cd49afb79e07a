#include "Classes/frame/FrameTick.h"

#include "Classes/data/InfoManager.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGameUtils.h"
#include "bridge/SoundManager.h"

namespace frame_tick {

void tickServices(float dt) {
    SoundManager::Inst()->updateGame(dt);
    // The guest-mode Facebook simulation joins here with the login sequence.
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    if (info.hasSync()) info.refreshServerClock(KwGameUtils::sharedInstance()->timeFrom1970());
}

// The Facebook results join with the login sequence's FBManager.
void registerScreenHandlers(ServerRequestHandler* server, FBManagerHandler*) {
    if (server) ServerRequest::Inst()->addHandler(server);
}

void deregisterScreenHandlers(ServerRequestHandler* server, FBManagerHandler*) {
    if (server) ServerRequest::Inst()->deleteHandler(server);
}

void playEffect(const char* file) { SoundManager::Inst()->playEffect(file); }

}  // namespace frame_tick
