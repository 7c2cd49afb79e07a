// Push notification registration.
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// makes them do nothing.
#pragma once

class KwGamePush {
public:
    /// The one instance, made on first use and never deleted.
    static KwGamePush* sharedInstance();
    virtual ~KwGamePush() = default;

    /// The number on the app's icon; clearing sets 0.
    void setBadgeNumber(int count);
    void clearBadgeNumber();
    /// Nothing to do on this platform (the first registration is registerService()).
    void registerServiceAtFirstTime() {}
    /// Registers (or unregisters) this installation for push notifications.
    void registerService();
    void unregisterService();

private:
    KwGamePush() = default;
};

// C-linkage operations: each is one call of the Java peer; the methods above call them.
extern "C" {
void KwGPSetBadgeCnt(int count);
void KwGPRegisterService();
void KwGPUnregisterService();
}
