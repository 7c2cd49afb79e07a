// Other applications: whether one is installed, starting it, and opening a store page.
// Every operation calls the Java peer on the calling thread (the main thread); when the peer cannot be
// reached it answers false, or "" for texts.
#pragma once

#include <string>

/// One instance, never deleted.
class KwGameAppLaunch {
public:
    /// Filled from a catalogue record ("market", "pkgname", "urlscheme", "appid").
    struct AppLaunchInfo {
        std::string market;
        std::string pkgName;
        std::string urlScheme;
        std::string appId;
    };

    /// The one instance, made on first use.
    static KwGameAppLaunch* sharedInstance();
    virtual ~KwGameAppLaunch() = default;

    /// Whether the app is installed under its package name or its URL scheme.
    bool isInstalled(AppLaunchInfo& info);
    /// Starts the installed app; false when it is not installed.
    bool runApp(AppLaunchInfo& info);
    /// Opens the store page of the app id in the named market ("googlemarket").
    bool installApp(AppLaunchInfo& info);
    /// The name the app is installed under (package name first, then URL scheme); "" when neither.
    std::string getProperPkgName(AppLaunchInfo& info);

private:
    KwGameAppLaunch() = default;
};

// C-linkage operations; string results are fresh malloc'd copies that the caller frees with free().
extern "C" {
bool KwGALIsInstalled(const char* pkgName, const char* urlScheme);
bool KwGALRunApp(const char* pkgName, const char* urlScheme);
bool KwGALInstallApp(const char* market, const char* appId);
char* KwGALGetProperPkgName(const char* pkgName, const char* urlScheme);
}
