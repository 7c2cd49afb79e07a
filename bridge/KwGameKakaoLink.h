// Sharing through the messenger's app links and its story service, and the data an app link started
// the game with. Nothing is reported back.
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// answers false or "" and sends nothing. Arguments named a, b, c ... are passed to the peer in order.
#pragma once

#include <string>

/// The four texts of the box shown before an app link is sent, in the order the peer takes them.
struct KwGameKakaoLinkMsgBox {
    const char* title;
    const char* message;
    const char* okButton;
    const char* cancelButton;
};

class KwGameKakaoLink {
  public:
    /// The one instance, made on first use and never deleted.
    static KwGameKakaoLink* sharedInstance();
    virtual ~KwGameKakaoLink() = default;

    /// Empties, or adds one entry to, the metadata the next app link carries.
    void clearMetaDatas();
    void addMetaData(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
    /// Sends an app link with the metadata gathered so far.
    void openAppLink(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
    /// With a null box nothing is sent.
    void openAppLinkWithMsgBox(const std::string& a, const std::string& b, const std::string& c,
                               const std::string& d, const KwGameKakaoLinkMsgBox* box);
    /// Whether the messenger app is installed.
    bool isInstalled();
    /// The data of the app link the game was started with ("" when none), and forgetting it.
    std::string getAppLaunchData();
    void clearAppLaunchData();
    /// No effect on this platform.
    void checkAppLaunchData(const std::string& data) { (void)data; }
    /// Whether the story app is installed; then the story post's link data, and opening the post.
    bool isStoryInstalled();
    void setStoryUrlInfo(const std::string& a, const std::string& b, const std::string& c,
                         const std::string& d);
    void openStoryLink(const std::string& a, const std::string& b);

  private:
    KwGameKakaoLink() = default;
};

// C-linkage operations; string results are fresh malloc'd copies that the caller frees with free().
extern "C" {
void KwGKLClearMetaDatas();
void KwGKLAddMetaData(const char* a, const char* b, const char* c, const char* d);
void KwGKLOpenAppLink(const char* a, const char* b, const char* c, const char* d);
void KwGKLOpenAppLinkWithMsgBox(const char* a, const char* b, const char* c, const char* d,
                                const KwGameKakaoLinkMsgBox* box);
bool KwGKLIsInstalled();
char* KwGKLGetAppLaunchData();
void KwGKLClearAppLaunchData();
bool KwGKLIsStoryInstalled();
void KwGKLSetStoryUrlInfo(const char* a, const char* b, const char* c, const char* d);
void KwGKLOpenStoryLink(const char* a, const char* b);
}
