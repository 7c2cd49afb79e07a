// The process-wide services every full-screen layer drives: the per-frame tick (sound queue, guest
// Facebook simulation, server clock estimate) and the registration of screens as response handlers.
// Kept apart so screens do not depend on which service holders exist yet.
#pragma once

class ServerRequestHandler;
class FBManagerHandler;

namespace frame_tick {

/// One frame of the shared services.
void tickServices(float dt);
void registerScreenHandlers(ServerRequestHandler* server, FBManagerHandler* facebook);
void deregisterScreenHandlers(ServerRequestHandler* server, FBManagerHandler* facebook);
/// Plays a short sound effect of the interface.
void playEffect(const char* file);

}  // namespace frame_tick
