/*
 * Reads the steady and wall clocks as seconds and formats local time as fixed-width digits, so
 * comparing two stamps as text compares their local date and time.
 */
#include "engine/io/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng {
namespace clock {

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double unixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string localTimeDigits(int64_t deltaSeconds) {
    // The offset is added to the Unix time before conversion, so passing 86400 means 24 hours
    // later.
    return localTimeDigitsAt(static_cast<int64_t>(std::time(nullptr)) + deltaSeconds);
}

std::string localTimeDigitsAt(int64_t unixTime) {
    std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm tm{};
    // Years past 9999 would not fit the 14 digits the stamps are compared by.
    if (!localtime_r(&t, &tm) || tm.tm_year + 1900 < 0 || tm.tm_year + 1900 > 9999)
        return std::string(14, '0');
    char buf[32];
    // tm_year counts from 1900 and tm_mon from 0: 124, 2, 5 at 07:08:09 gives 20240305070809.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace clock
}  // namespace eng
