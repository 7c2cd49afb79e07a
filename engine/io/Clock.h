// Clocks: a monotonic one for measuring, the wall clock, and the local-time digit string the game
// uses for day and minute stamps.
#pragma once

#include <cstdint>
#include <string>

namespace eng {
namespace clock {

/// Seconds on a steady clock with an arbitrary origin; never goes back.
double monotonicSeconds();
/// Seconds since 1970-01-01 UTC, with the fraction.
double unixSeconds();
/// The local time `deltaSeconds` from now as "yyyymmddhhmmss" (14 digits).
std::string localTimeDigits(int64_t deltaSeconds);
/// The local time at `unixTime` as "yyyymmddhhmmss"; fourteen zeros when it cannot be converted.
std::string localTimeDigitsAt(int64_t unixTime);

}  // namespace clock
}  // namespace eng
