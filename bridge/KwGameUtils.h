// Time strings and device facts from the platform. Time strings are local time as digits beginning
// yyyymmddhhmm; the game compares their first 8 (day) and 12 (minute) characters.
//
// Every operation calls the Java peer on the calling thread (the main thread). When the peer cannot be
// reached it answers the failure value: "" for texts, false, 0, and 0.0 for times.
#pragma once

#include <cstdint>
#include <string>

/// The platform's utilities; one instance, never deleted.
class KwGameUtils {
public:
    /// The one instance, made on first use.
    static KwGameUtils* sharedInstance();
    virtual ~KwGameUtils() = default;

    /// Local time `seconds` from now.
    std::string getLocalTimeWithDelta(int seconds);
    /// The time string `time` moved by `seconds`.
    std::string getTimeWithDelta(const std::string& time, int seconds);
    /// The local time string of a moment in seconds since 1970-01-01 UTC.
    std::string convertTimeFrom1970Time(double seconds);
    /// Seconds from the time string `from` to `to` (negative when `to` is earlier).
    int getElapsedTimeInSec(const std::string& from, const std::string& to);
    /// Seconds since 1970-01-01 UTC; 0.0 when the peer cannot be reached.
    double timeFrom1970();
    /// Free bytes on the data volume, and whether at least `bytes` are free.
    uint64_t getFreeSpace();
    bool checkFreeSpace(uint64_t bytes);
    /// The peer's network state number (0 when the peer cannot be reached).
    int getNetworkState();
    /// Ends the application (the host leaves its frame loop).
    void terminateApp();
    /// The application's version text.
    std::string getAppVersion();
    /// Opens the mail composer with recipient, subject and body; the flag is passed through.
    bool sendCSEmail(const std::string& to, const std::string& subject, const std::string& body, bool flag);
    /// The device model text.
    std::string getDevice();
    /// Begins with the system's major version number.
    std::string getOSVersion();
    /// Opens `url` in the platform's browser.
    void openWebPage(const std::string& url);

private:
    KwGameUtils() = default;
};

// C-linkage operations; string results are fresh malloc'd copies that the caller frees with free().
extern "C" {
char* KwGUGetLocalTimeWithDelta(int seconds);
char* KwGUGetTimeWithDelta(const char* time, int seconds);
char* KwGUConvertTimeFrom1970Time(double seconds);
int KwGUGetElapsedTimeInSec(const char* from, const char* to);
double KwGUTimeFrom1970();
uint64_t KwGUGetFreeSpace();
bool KwGUCheckFreeSpace(uint64_t bytes);
int KwGUGetNetworkState();
void KwGUTerminateApp();
char* KwGUGetAppVersion();
bool KwGUSendCSEmail(const char* to, const char* subject, const char* body, bool flag);
char* KwGUGetDevice();
char* KwGUGetOSVersion();
void KwGUOpenWebPage(const char* url);
}
