// What the coupon registration page reports.
#pragma once

class KwGameCouponHandler {
  public:
    virtual ~KwGameCouponHandler() = default;

    /// A coupon was entered; `message` (null when the page gave none) is valid only during the call.
    virtual void onKwGameCouponRegister(bool ok, const char* message) = 0;
    /// The page was closed.
    virtual void onKwGameCouponViewClose() = 0;
};
