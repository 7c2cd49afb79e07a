// `bubbleclimb --replay FILE [--verify]`: plays a recorded game again and prints its figures.
//
// A playback runs the game scene alone, without the Java peers, the login or the lobby: the replay
// carries everything the game reads. Every frame steps exactly 1/60 s. In a window it is paced to real
// time and drawn; headless it is drawn only for --screenshot. With --verify it runs headless and
// undrawn, as fast as the machine goes, and compares the playback with the recording.
//
// Output on stdout, one line each: "replay: score S bonus B floor F gold G exp E souls X frames N", then
// with --verify "verify: ok" or "verify: mismatch frame F: <why>". A replay that cannot be read or is
// for another game data document prints "replay refused: <why>".
// Exit codes: 0 played (and, with --verify, matched); 1 mismatch; 3 refused.
#pragma once

#include "platform/desktop/HostOptions.h"

namespace host {

int runReplay(const HostOptions& options);

}  // namespace host
