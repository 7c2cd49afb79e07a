// Local notifications that the platform shows at a later time, even while the game is not running.
#pragma once

#include <string>

/// One notification: its id, title, message and the seconds from now at which it shows.
struct KwGameLocalPushItem {
    std::string id;
    std::string title;
    std::string message;
    int afterSeconds = 0;
};

class KwGameLocalPush {
  public:
    static KwGameLocalPush* sharedInstance();
    virtual ~KwGameLocalPush() = default;

    /// Schedules `item`; a notification with the same id is replaced.
    void addLocalPush(KwGameLocalPushItem& item);
    void removeLocalPush(const std::string& id);
    void removeAllLocalPushes();

  private:
    KwGameLocalPush() = default;
};

extern "C" {
void KwGLAddLocalPush(const char* id, const char* title, const char* message, int afterSeconds);
void KwGLPRemoveLocalPush(const char* id);
void KwGLPRemoveAllLocalPushes();
}
