// Time strings and device facts from the platform. Time strings are local time as digits beginning
// yyyymmddhhmm; the game compares their first 8 (day) and 12 (minute) characters.
#pragma once

#include <cstdint>
#include <string>

class KwGameUtils {
public:
    static KwGameUtils* sharedInstance();
    virtual ~KwGameUtils() = default;

    /// Local time `seconds` from now.
    std::string getLocalTimeWithDelta(int seconds);
    std::string getTimeWithDelta(const std::string& time, int seconds);
    std::string convertTimeFrom1970Time(double seconds);
    int getElapsedTimeInSec(const std::string& from, const std::string& to);
    /// Seconds since 1970-01-01 UTC; 0.0 when the peer cannot be reached.
    double timeFrom1970();
    uint64_t getFreeSpace();
    bool checkFreeSpace(uint64_t bytes);
    int getNetworkState();
    /// Ends the application (the host leaves its frame loop).
    void terminateApp();
    std::string getAppVersion();
    /// Opens the mail composer with recipient, subject and body; the flag is passed through.
    bool sendCSEmail(const std::string& to, const std::string& subject, const std::string& body, bool flag);
    std::string getDevice();
    /// Begins with the system's major version number.
    std::string getOSVersion();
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
