/*
 * Produces request ids by stepping a multiplicative generator; a zero state would stay zero for
 * good, so the constructor replaces it.
 */
#include "protocol/RequestIdGenerator.h"

#include <ctime>

namespace protocol {

RequestIdGenerator::RequestIdGenerator(uint64_t seed) : state_(static_cast<uint32_t>(seed % kModulus)) {
    if (state_ == 0) state_ = 1;
}

RequestIdGenerator RequestIdGenerator::fromClock() {
    return RequestIdGenerator(static_cast<uint64_t>(std::time(nullptr)));
}

uint32_t RequestIdGenerator::next() {
    // Schrage's method keeps every product within 32 signed bits.
    constexpr int32_t a = 48271, q = 44488, r = 3399;
    const int32_t s = static_cast<int32_t>(state_);
    int32_t t = a * (s % q) - r * (s / q);
    // State 44488 gives 0 - 3399 = -3399; adding the modulus makes it 2147480248.
    if (t < 0) t += static_cast<int32_t>(kModulus);
    state_ = static_cast<uint32_t>(t);
    return state_;
}

}  // namespace protocol
