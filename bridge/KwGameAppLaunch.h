// Other applications: whether one is installed, starting it, and opening a store page.
#pragma once

#include <string>

class KwGameAppLaunch {
public:
    /// Filled from a catalogue record ("market", "pkgname", "urlscheme", "appid").
    struct AppLaunchInfo {
        std::string market;
        std::string pkgName;
        std::string urlScheme;
        std::string appId;
    };

    static KwGameAppLaunch* sharedInstance();
    virtual ~KwGameAppLaunch() = default;

    bool isInstalled(AppLaunchInfo& info);
    bool runApp(AppLaunchInfo& info);
    /// Opens the store page of the app id in the named market ("googlemarket").
    bool installApp(AppLaunchInfo& info);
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
