package @BC_PEER_PACKAGE_JAVA@;

import java.util.ArrayList;
import java.util.List;

/**
 * The coupon page on this machine: showing it records the address and its arguments in actions.jsonl
 * ("couponPage") and the sandbox's answer (PageSandbox "coupon") is reported as the registration;
 * hiding it reports the close. Reports go through MainThreadQueue.
 */
public final class KwGameCoupon {
    private static boolean shown;

    private KwGameCoupon() {}

    static native void onKwGameCouponRegister(boolean ok, String message);

    static native void onKwGameCouponViewClose();

    public static synchronized void showRegisterPage(String url, String[] arguments) {
        List<Object> record = new ArrayList<>();
        record.add(url == null ? "" : url);
        if (arguments != null) for (String a : arguments) record.add(a == null ? "" : a);
        Shell.record("couponPage", PeerJson.write(record));
        shown = true;
        boolean ok = PeerJson.bool(PageSandbox.section("coupon"), "ok", true);
        String message = PeerJson.string(PageSandbox.section("coupon"), "message", "registered");
        MainThreadQueue.post(() -> onKwGameCouponRegister(ok, message));
    }

    /** Closes the page; the close is reported only when a page was open. */
    public static synchronized void hideRegisterPage() {
        if (!shown) return;
        shown = false;
        MainThreadQueue.post(KwGameCoupon::onKwGameCouponViewClose);
    }
}
