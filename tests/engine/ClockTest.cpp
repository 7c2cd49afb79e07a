// Device queries of engine/io: clocks, local-time stamps and the language code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "engine/io/Clock.h"
#include "engine/io/Language.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
  public:
    // Remembers a variable's value on the first call for that name only, so repeated calls in one
    // test still restore what was there before the test. A null value unsets the variable, and
    // nullopt in saved_ records that it was unset to begin with.
    void set(const char* name, const char* value) {
        if (saved_.find(name) == saved_.end()) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Restores or unsets each touched variable, then calls tzset, because the C library's zone
    // state would otherwise still follow the test's TZ.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        tzset();
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Reads a 14-digit stamp back as UTC seconds. The tm struct counts years from 1900 and months from
// 0, so "20231114221320" becomes year 123, month 10, day 14, 22:13:20, and timegm turns that into
// 1700000000. The stamp must have been made with TZ at UTC.
int64_t digitsToUtcSeconds(const std::string& d) {
    std::tm tm{};
    tm.tm_year = std::stoi(d.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(d.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(d.substr(6, 2));
    tm.tm_hour = std::stoi(d.substr(8, 2));
    tm.tm_min = std::stoi(d.substr(10, 2));
    tm.tm_sec = std::stoi(d.substr(12, 2));
    return static_cast<int64_t>(timegm(&tm));
}

}  // namespace

TEST(Clock, LocalTimeDigitsAreFourteenDigitsShiftedByDelta) {
    ScopedEnv env;
    env.set("TZ", "UTC");
    tzset();
    struct Case {
        int64_t at;
        const char* digits;
    } cases[] = {{0, "19700101000000"}, {1700000000, "20231114221320"}, {951782400, "20000229000000"}};
    for (const Case& c : cases) EXPECT_EQ(eng::clock::localTimeDigitsAt(c.at), c.digits) << c.at;

    env.set("TZ", "KST-9");  // POSIX form: UTC+9, no zone database needed
    tzset();
    EXPECT_EQ(eng::clock::localTimeDigitsAt(0), "19700101090000");
    env.set("TZ", "UTC");
    tzset();

    // No shift, one hour back, and 40 days and 59 seconds ahead (3456059 s), which carries across
    // a month boundary.
    for (int64_t delta : {int64_t{0}, int64_t{-3600}, int64_t{86400 * 40 + 59}}) {
        // The clock may tick while the stamp is made, so it is bracketed by two readings and not
        // compared with a single one.
        const int64_t before = static_cast<int64_t>(std::time(nullptr));
        const std::string d = eng::clock::localTimeDigits(delta);
        const int64_t after = static_cast<int64_t>(std::time(nullptr));
        ASSERT_EQ(d.size(), 14u);
        EXPECT_EQ(d.find_first_not_of("0123456789"), std::string::npos) << d;
        const int64_t stamped = digitsToUtcSeconds(d);
        EXPECT_GE(stamped, before + delta) << d;
        EXPECT_LE(stamped, after + delta) << d;
    }
}

TEST(Clock, MonotonicAndWallClocksAdvance) {
    const double m0 = eng::clock::monotonicSeconds();
    const double u = eng::clock::unixSeconds();
    EXPECT_GE(eng::clock::monotonicSeconds(), m0);
    // std::time drops the fraction of a second, so the two can differ by nearly 1 even when read
    // together.
    EXPECT_NEAR(u, static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(Language, OverrideThenLocaleVariablesInPosixOrder) {
    ScopedEnv env;
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "ko_KR.UTF-8", "ko"},
        {nullptr, "ja_JP", "ko_KR.UTF-8", "ja"},
        {"de_DE@euro", "ja_JP", "ko_KR.UTF-8", "de"},
        {"", "", "FR", "fr"},  // empty variables do not count
        {"C", nullptr, "ko_KR", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "fil_PH", "en"},  // no two-letter code
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        // The rows share one environment, so a null entry has to unset what an earlier row left
        // behind.
        env.set("LC_ALL", c.lcAll);
        env.set("LC_MESSAGES", c.lcMessages);
        env.set("LANG", c.lang);
        EXPECT_EQ(eng::currentLanguageCode(), c.expected) << (c.lang ? c.lang : "(unset)");
    }
    env.set("LANG", "ja_JP.UTF-8");
    eng::setLanguageOverride("KO_kr");
    // The override beats LANG and is reduced to its lower-case language part; once it is cleared
    // below, LANG decides again.
    EXPECT_EQ(eng::currentLanguageCode(), "ko");
    eng::setLanguageOverride("");
    EXPECT_EQ(eng::currentLanguageCode(), "ja");
}
