// Request ids: the minimal-standard linear congruential generator (multiplier 48271, modulus 2^31 - 1),
// advanced once per request. Ids run over 1 ... 2147483646.
#pragma once

#include <cstdint>

namespace protocol {

/// A value type; the client keeps one and asks it for each request's "uuid". Not thread-safe.
class RequestIdGenerator {
  public:
    static constexpr uint32_t kModulus = 2147483647u;

    /// Seeds with `seed` mod (2^31 - 1); a seed of 0 becomes 1.
    explicit RequestIdGenerator(uint64_t seed);
    /// Seeded with the current Unix time in seconds.
    static RequestIdGenerator fromClock();

    /// Advances the state and answers it.
    uint32_t next();
    /// The last id answered (the seed before the first next()).
    uint32_t state() const { return state_; }

  private:
    uint32_t state_;
};

}  // namespace protocol
