// Local notifications that the platform shows at a later time, even while the game is not running.
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// makes them do nothing.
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
    /// The one instance, made on first use and never deleted.
    static KwGameLocalPush* sharedInstance();
    virtual ~KwGameLocalPush() = default;

    /// Schedules `item`; a notification with the same id is replaced.
    void addLocalPush(KwGameLocalPushItem& item);
    /// Cancels the notification `id` (unknown ids are ignored by the peer), or every one.
    void removeLocalPush(const std::string& id);
    void removeAllLocalPushes();

  private:
    KwGameLocalPush() = default;
};

// C-linkage operations: each is one call of the Java peer; the methods above call them.
extern "C" {
void KwGLAddLocalPush(const char* id, const char* title, const char* message, int afterSeconds);
void KwGLPRemoveLocalPush(const char* id);
void KwGLPRemoveAllLocalPushes();
}
