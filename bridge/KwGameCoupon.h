// The platform's coupon registration page; what the player registers there is reported to the handler.
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// makes them do nothing.
#pragma once

#include "bridge/KwGameCouponHandler.h"

class KwGameCoupon {
  public:
    /// At most this many strings after the address reach the page.
    static constexpr int kMaxPageArguments = 99;

    /// The one instance, made on first use and never deleted.
    static KwGameCoupon* sharedInstance();
    virtual ~KwGameCoupon() = default;

    /// The one receiver of reports (not owned; null drops them).
    void setHandlerImpl(KwGameCouponHandler* handler) { handler_ = handler; }
    KwGameCouponHandler* getHandler() const { return handler_; }

    /// Opens the page at `url` with the following C strings up to the first null (at most 99).
    void showRegisterPage(const char* url, ...);
    /// Hides the page.
    void close();

    // Reports from the peer: forwarded to the handler, dropped without one.
    void onKwGameCouponRegister(bool ok, const char* message);
    void onKwGameCouponViewClose();

  private:
    KwGameCoupon() = default;
    KwGameCouponHandler* handler_ = nullptr;  // not owned
};

// C-linkage operations: each is one call of the Java peer; the methods above call them.
extern "C" {
/// `arguments` holds `count` C strings.
void KwGCPShowRegisterPage(const char* url, const char* const* arguments, int count);
void KwGCPHideRegisterPage();
}
