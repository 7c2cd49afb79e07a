#include "engine/base/Random.h"

#include <chrono>
#include <random>

namespace eng::random {
namespace {

struct State {
    std::mt19937 uniform{5489u};
    uint64_t x48 = 0x1234ABCD330EULL;  // the drand48 default state
    bool fixed = false;
};

State& state() {
    static State s;
    return s;
}

constexpr uint64_t kA = 0x5DEECE66DULL;
constexpr uint64_t kC = 0xB;
constexpr uint64_t kMask48 = (1ULL << 48) - 1;

uint64_t next48() {
    State& s = state();
    // Unsigned overflow wraps at 2^64, which leaves the low 48 bits exact.
    s.x48 = (kA * s.x48 + kC) & kMask48;
    return s.x48;
}

void seed48Raw(long seed) {
    // The seed's low 32 bits become the upper part of the state: seed 1 gives 0x1330E.
    state().x48 = ((static_cast<uint64_t>(seed) & 0xFFFFFFFFULL) << 16) | 0x330E;
}

}  // namespace

uint32_t uniform32() {
    return state().uniform();
}

uint32_t below(uint32_t n) {
    return n == 0 ? 0 : uniform32() % n;
}

double drand48() {
    return static_cast<double>(next48()) / static_cast<double>(1ULL << 48);
}

long lrand48() {
    // Dropping 17 of 48 bits leaves the top 31, so the result is never negative.
    return static_cast<long>(next48() >> 17);
}

void srand48(long seed) {
    if (!state().fixed) seed48Raw(seed);
}

void seed48FromTime() {
    if (state().fixed) return;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    seed48Raw(static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
}

void seedFromSystem() {
    State& s = state();
    if (s.fixed) return;
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device(), device(), device(), device(), device()};
    s.uniform.seed(seq);
    const uint64_t high = device(), low = device();
    s.x48 = ((high << 32) | low) & kMask48;
}

void setFixedSeed(uint32_t seed) {
    State& s = state();
    s.uniform.seed(seed);
    // Uses the raw seeding because srand48() would ignore a second fixed seed while the first is
    // still set.
    seed48Raw(static_cast<long>(seed));
    s.fixed = true;
}

void restartFrom(uint32_t seed) {
    state().uniform.seed(seed);
    seed48Raw(static_cast<long>(seed));
}

void clearFixedSeed() {
    state().fixed = false;
}

bool hasFixedSeed() {
    return state().fixed;
}

}  // namespace eng::random
