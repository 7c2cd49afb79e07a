// Push notification registration.
#pragma once

class KwGamePush {
public:
    static KwGamePush* sharedInstance();
    virtual ~KwGamePush() = default;

    void setBadgeNumber(int count);
    void clearBadgeNumber();
    /// Nothing to do on this platform (the first registration is registerService()).
    void registerServiceAtFirstTime() {}
    void registerService();
    void unregisterService();

private:
    KwGamePush() = default;
};

extern "C" {
void KwGPSetBadgeCnt(int count);
void KwGPRegisterService();
void KwGPUnregisterService();
}
