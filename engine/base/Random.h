// The platform's random generators: a uniform 32-bit one (the game reduces it by `random mod n`)
// and a 48-bit linear congruential one with the drand48 family's arithmetic.
// A fixed seed (the host's --seed) makes every run repeat: both generators restart from it and
// requests to seed from the clock are ignored.
#pragma once

#include <cstdint>

namespace eng::random {

/// Uniformly distributed over the full 32 bits.
uint32_t uniform32();
/// Uniform in [0, n); 0 when n is 0.
uint32_t below(uint32_t n);

/// The 48-bit generator: drand48 in [0, 1), lrand48 in [0, 2^31).
double drand48();
long lrand48();
/// Seeds the 48-bit generator as srand48 does. Ignored while a fixed seed is set.
void srand48(long seed);
/// Seeds the 48-bit generator from the wall clock. Ignored while a fixed seed is set.
void seed48FromTime();

/// Starts both generators from the operating system's random source, so that nothing a player or a
/// server relies on can be foretold (a program start without a fixed seed). Ignored while a fixed seed is
/// set.
void seedFromSystem();
/// Restarts both generators from `seed` and ignores later seed requests.
void setFixedSeed(uint32_t seed);
/// Restarts both generators from `seed` whether or not a fixed seed is set, and keeps the fixed flag as it
/// is: a recorded game starts from its own seed so that it can be played again exactly.
void restartFrom(uint32_t seed);
/// Forgets the fixed seed (tests); the generators keep their state.
void clearFixedSeed();
bool hasFixedSeed();

}  // namespace eng::random
