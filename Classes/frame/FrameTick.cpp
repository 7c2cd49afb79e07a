/*
 * Passes per-frame work and handler registration on to the singleton services. A tick drives the
 * sound first, then the Facebook posts, then the server clock. Screens register and later
 * deregister with the same pointers.
 */
#include "Classes/frame/FrameTick.h"

#include "Classes/data/InfoManager.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/ServerRequest.h"
#include "bridge/KwGameUtils.h"
#include "bridge/SoundManager.h"

namespace frame_tick {

void tickServices(float dt) {
    SoundManager::Inst()->updateGame(dt);
    FBManager::Inst()->processDummyPost();
    GameInfo& info = InfoManager::Inst()->getGameInfo();
    // Until a sync has happened there is no server time to carry forward, so the clock is left
    // untouched.
    if (info.hasSync()) info.refreshServerClock(KwGameUtils::sharedInstance()->timeFrom1970());
}

void registerScreenHandlers(ServerRequestHandler* server, FBManagerHandler* facebook) {
    if (server) ServerRequest::Inst()->addHandler(server);
    if (facebook) FBManager::Inst()->addHandler(facebook);
}

void deregisterScreenHandlers(ServerRequestHandler* server, FBManagerHandler* facebook) {
    if (server) ServerRequest::Inst()->deleteHandler(server);
    if (facebook) FBManager::Inst()->deleteHandler(facebook);
}

void playEffect(const char* file) { SoundManager::Inst()->playEffect(file); }

}  // namespace frame_tick
