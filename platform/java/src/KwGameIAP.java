package @BC_PEER_PACKAGE_JAVA@;

import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The sandbox store of this machine. Everything lives in the data folder:
 *
 * store_products.json, the products and how the store answers a purchase of each (read on every call):
 *   {"products": [{"id": "jewel_10", "title": "10 jewels", "price": "1.99", "currencyCode": "USD",
 *                  "countryCode": "US", "answer": "success" | "cancelled" | "failed" | "pending"}]}
 * Receipts are signed by the sandbox store's provider, which the game server trusts (SandboxStoreProvider);
 * the game holds no store key.
 * store/purchases.json, the purchases: {"purchases": [{"orderId", "productId", "state": "paid" | "pending" |
 *   "consumed" | "declined", "receipt", "signature", "price", "currencyCode", "countryCode"}]}.
 *
 * A purchase answered "success" is paid and stays unconsumed until consumePurchase(orderId): a purchase of
 * the same product meanwhile delivers the same order again (nothing is charged twice), and every restore
 * delivers it again, so a report that found no handler is not lost. The receipt is the compact JSON
 * {"orderId", "productId", "purchaseTime"} the provider made; its signature is the Base64 HMAC-SHA256 of
 * the receipt's UTF-8 bytes under the provider's store key, which the game server checks, crediting each
 * order id once.
 *
 * Result codes: 1 paid, 0 cancelled (also a purchase left pending), 4 failed; restores 2 and 3. Every
 * report goes through MainThreadQueue; a purchase flow is open from purchaseItem to its report.
 */
public final class KwGameIAP {
    static final int RESULT_CANCELLED = 0;
    static final int RESULT_PAID = 1;
    static final int RESULT_RESTORED = 2;
    static final int RESULT_RESTORE_FAILED = 3;
    static final int RESULT_FAILED = 4;

    private static final String TAG = "KwGameIAP";
    private static final Object LOCK = new Object();
    private static String extraData = "";
    private static boolean flowOpen;

    private KwGameIAP() {}

    static native void KwGameIAP_ProductInfoResult(String productId, String infoA, String infoB);

    static native void KwGameIAP_PurchaseProductResult(String productId, int result);

    static native void KwGameIAP_RestoreProductResult(String productIds, int result);

    /** Describes each product of the JSON array that the store knows: its display price and its title. */
    public static void requestProducts(String productIdsJson) {
        Map<String, Map<String, Object>> products = products();
        for (Object id : PeerJson.array(PeerJson.parse(productIdsJson))) {
            Map<String, Object> p = id instanceof String ? products.get(id) : null;
            if (p == null) continue;
            String shown = PeerJson.string(p, "price", "") + " " + PeerJson.string(p, "currencyCode", "");
            String title = PeerJson.string(p, "title", (String) id);
            MainThreadQueue.post(() -> KwGameIAP_ProductInfoResult((String) id, shown.trim(), title));
        }
    }

    /**
     * Starts a purchase of a product the store knows; false when it does not know it or a purchase is
     * still open. The outcome is reported once, later, on the main thread.
     */
    public static boolean purchaseItem(String productId, String infoA, String price, int productType) {
        Map<String, Object> product = products().get(productId);
        if (product == null) {
            PeerLog.warn(TAG, "no product " + productId + " in " + productsFile());
            return false;
        }
        synchronized (LOCK) {
            if (flowOpen) return false;
            List<Map<String, Object>> purchases = purchases();
            Map<String, Object> owned = find(purchases, "productId", productId, "paid");
            if (owned != null) {
                // Already paid and not yet consumed: the same order again, not a second charge.
                report(productId, RESULT_PAID, extraOf(owned));
                return true;
            }
            String answer = PeerJson.string(product, "answer", "success");
            switch (answer) {
                case "cancelled":
                    report(productId, RESULT_CANCELLED, "");
                    return true;
                case "failed":
                    report(productId, RESULT_FAILED, "");
                    return true;
                case "pending": {
                    Map<String, Object> pending = newPurchase(product, productId, "pending");
                    if (pending == null) return false;
                    purchases.add(pending);
                    if (!savePurchases(purchases)) return false;
                    report(productId, RESULT_CANCELLED, "");
                    return true;
                }
                default: {
                    Map<String, Object> paid = newPurchase(product, productId, "paid");
                    if (paid == null) return false;
                    purchases.add(paid);
                    if (!savePurchases(purchases)) return false;
                    report(productId, RESULT_PAID, extraOf(paid));
                    return true;
                }
            }
        }
    }

    /** The extra data of the purchase being reported: see the class comment; "" for other reports. */
    public static String getExtraData() {
        synchronized (LOCK) {
            return extraData;
        }
    }

    /** Delivers every paid, unconsumed purchase again (a purchase report each), then the restore report. */
    public static void restoreNonConsumableItems() {
        MainThreadQueue.post(() -> {
            List<Map<String, Object>> owned = new ArrayList<>();
            synchronized (LOCK) {
                for (Map<String, Object> p : purchases()) {
                    if ("paid".equals(p.get("state"))) owned.add(p);
                }
            }
            List<Object> ids = new ArrayList<>();
            for (Map<String, Object> p : owned) {
                String id = PeerJson.string(p, "productId", "");
                ids.add(id);
                setExtraData(extraOf(p));
                KwGameIAP_PurchaseProductResult(id, RESULT_PAID);
            }
            setExtraData("");
            KwGameIAP_RestoreProductResult(PeerJson.write(ids), RESULT_RESTORED);
        });
    }

    /** Marks a paid purchase as credited; false when the store holds no paid, unconsumed order of that id. */
    public static boolean consumePurchase(String orderId) {
        synchronized (LOCK) {
            List<Map<String, Object>> purchases = purchases();
            Map<String, Object> p = find(purchases, "orderId", orderId, "paid");
            if (p == null) return false;
            p.put("state", "consumed");
            return savePurchases(purchases);
        }
    }

    /**
     * Ends a pending payment, as the store does when the payer pays or gives up: paid, it is reported
     * like a purchase (and kept until consumed); declined, it is dropped. False when no such order is pending.
     */
    public static boolean settlePending(String orderId, boolean paid) {
        synchronized (LOCK) {
            List<Map<String, Object>> purchases = purchases();
            Map<String, Object> p = find(purchases, "orderId", orderId, "pending");
            if (p == null) return false;
            p.put("state", paid ? "paid" : "declined");
            if (!savePurchases(purchases)) return false;
            if (paid) {
                String id = PeerJson.string(p, "productId", "");
                String extra = extraOf(p);
                MainThreadQueue.post(() -> {
                    setExtraData(extra);
                    KwGameIAP_PurchaseProductResult(id, RESULT_PAID);
                    setExtraData("");
                });
            }
            return true;
        }
    }

    /** The order ids of the purchases in `state`, oldest first (for the host and the tests). */
    public static String[] orders(String state) {
        synchronized (LOCK) {
            List<String> out = new ArrayList<>();
            for (Map<String, Object> p : purchases()) {
                if (state.equals(p.get("state"))) out.add(PeerJson.string(p, "orderId", ""));
            }
            return out.toArray(new String[0]);
        }
    }

    // ---------------------------------------------------------------------------------------------------

    private static void setExtraData(String text) {
        synchronized (LOCK) {
            extraData = text;
        }
    }

    private static void report(String productId, int result, String extra) {
        flowOpen = true;
        MainThreadQueue.post(() -> {
            synchronized (LOCK) {
                flowOpen = false;
                extraData = extra;
            }
            KwGameIAP_PurchaseProductResult(productId, result);
            setExtraData("");
        });
    }

    static Path productsFile() { return PeerConfig.dataDir().resolve("store_products.json"); }

    private static Path storeDir() { return PeerConfig.dataDir().resolve("store"); }

    private static Map<String, Map<String, Object>> products() {
        Map<String, Map<String, Object>> out = new LinkedHashMap<>();
        Map<String, Object> root = PeerJson.object(PeerJson.readFile(productsFile()));
        for (Object item : PeerJson.array(root.get("products"))) {
            Map<String, Object> p = PeerJson.object(item);
            String id = PeerJson.string(p, "id", "");
            if (!id.isEmpty()) out.putIfAbsent(id, p);
        }
        return out;
    }

    private static List<Map<String, Object>> purchases() {
        List<Map<String, Object>> out = new ArrayList<>();
        Map<String, Object> root = PeerJson.object(PeerJson.readFile(storeDir().resolve("purchases.json")));
        for (Object item : PeerJson.array(root.get("purchases"))) {
            if (item instanceof Map) out.add(PeerJson.object(item));
        }
        return out;
    }

    private static boolean savePurchases(List<Map<String, Object>> purchases) {
        Map<String, Object> root = new LinkedHashMap<>();
        root.put("purchases", new ArrayList<Object>(purchases));
        return PeerFiles.writeAtomically(storeDir().resolve("purchases.json"),
                PeerJson.write(root).getBytes(StandardCharsets.UTF_8));
    }

    private static Map<String, Object> find(List<Map<String, Object>> purchases, String key, String value,
                                            String state) {
        for (Map<String, Object> p : purchases) {
            if (state.equals(p.get("state")) && value != null && value.equals(p.get(key))) return p;
        }
        return null;
    }

    private static Map<String, Object> newPurchase(Map<String, Object> product, String productId, String state) {
        // The provider the game server trusts makes the order and signs its receipt.
        Map<String, Object> signed = SandboxStoreProvider.receipt(productId);
        if (signed == null) return null;
        Map<String, Object> p = new LinkedHashMap<>();
        p.put("orderId", signed.get("orderId"));
        p.put("productId", productId);
        p.put("state", state);
        p.put("receipt", signed.get("receipt"));
        p.put("signature", signed.get("signature"));
        p.put("price", PeerJson.string(product, "price", ""));
        p.put("currencyCode", PeerJson.string(product, "currencyCode", ""));
        p.put("countryCode", PeerJson.string(product, "countryCode", ""));
        return p;
    }

    private static String extraOf(Map<String, Object> purchase) {
        Map<String, Object> extra = new LinkedHashMap<>();
        for (String k : new String[] {"orderId", "productId", "price", "currencyCode", "countryCode", "receipt",
                "signature"}) {
            extra.put(k, PeerJson.string(purchase, k, ""));
        }
        return PeerJson.write(extra);
    }
}
