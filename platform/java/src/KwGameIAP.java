package @BC_PEER_PACKAGE_JAVA@;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.GeneralSecurityException;
import java.security.MessageDigest;
import java.security.SecureRandom;
import java.util.ArrayList;
import java.util.Base64;
import java.util.HexFormat;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.UUID;
import javax.crypto.Mac;
import javax.crypto.spec.SecretKeySpec;

/**
 * The sandbox store of this machine. Everything lives in the data folder:
 *
 * store_products.json, the products and how the store answers a purchase of each (read on every call):
 *   {"products": [{"id": "jewel_10", "title": "10 jewels", "price": "1.99", "currencyCode": "USD",
 *                  "countryCode": "US", "answer": "success" | "cancelled" | "failed" | "pending"}]}
 * The signing key is the "storeKey" (hex) of the settings file shared with the game server
 * (PeerConfig.kitSecretsFile(): {"tokenSecret", "storeKey"}); the file is made, owner-only, when missing.
 * store/purchases.json, the purchases: {"purchases": [{"orderId", "productId", "state": "paid" | "pending" |
 *   "consumed" | "declined", "receipt", "signature", "price", "currencyCode", "countryCode"}]}.
 *
 * A purchase answered "success" is paid and stays unconsumed until consumePurchase(orderId): a purchase of
 * the same product meanwhile delivers the same order again (nothing is charged twice), and every restore
 * delivers it again, so a report that found no handler is not lost. The receipt is the compact JSON
 * {"orderId", "productId", "purchaseTime", "installId"}; its signature is the Base64 HMAC-SHA256 of the
 * receipt's UTF-8 bytes under the store key, and installId is the first 16 hex digits of the key's SHA-256.
 * A server holding the key checks the signature and credits each order id once.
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
        byte[] key = installKey();
        if (key == null) return null;
        String orderId = "SANDBOX." + UUID.randomUUID();
        Map<String, Object> receipt = new LinkedHashMap<>();
        receipt.put("orderId", orderId);
        receipt.put("productId", productId);
        receipt.put("purchaseTime", (double) System.currentTimeMillis());
        receipt.put("installId", installId(key));
        String receiptText = PeerJson.write(receipt);
        String signature = sign(key, receiptText);
        if (signature == null) return null;
        Map<String, Object> p = new LinkedHashMap<>();
        p.put("orderId", orderId);
        p.put("productId", productId);
        p.put("state", state);
        p.put("receipt", receiptText);
        p.put("signature", signature);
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

    /** The store's signing key from the shared settings file, made there when missing; null when neither. */
    static byte[] installKey() {
        Path file = PeerConfig.kitSecretsFile();
        try {
            if (!Files.isRegularFile(file)) makeKitSecrets(file);
            Map<String, Object> root = PeerJson.object(PeerJson.readFile(file));
            byte[] key = HexFormat.of().parseHex(PeerJson.string(root, "storeKey", ""));
            if (key.length >= 16) return key;
            PeerLog.warn(TAG, "the kit secrets " + file + " hold no store key");
            return null;
        } catch (java.io.IOException | IllegalArgumentException e) {
            PeerLog.warn(TAG, "cannot read the kit secrets " + file + ": " + e);
            return null;
        }
    }

    private static void makeKitSecrets(Path file) throws java.io.IOException {
        SecureRandom random = new SecureRandom();
        byte[] token = new byte[32];
        byte[] store = new byte[32];
        random.nextBytes(token);
        random.nextBytes(store);
        String text = "{\"tokenSecret\":\"" + HexFormat.of().formatHex(token) + "\",\"storeKey\":\""
                + HexFormat.of().formatHex(store) + "\"}\n";
        if (file.getParent() != null) Files.createDirectories(file.getParent());
        Path fresh = Files.createTempFile(file.getParent(), "kit_secrets", ".tmp",
                java.nio.file.attribute.PosixFilePermissions.asFileAttribute(
                        java.nio.file.attribute.PosixFilePermissions.fromString("rw-------")));
        Files.writeString(fresh, text, StandardCharsets.US_ASCII);
        try {
            // Another process that made the file first wins; its keys are the ones in force.
            Files.move(fresh, file);
        } catch (java.nio.file.FileAlreadyExistsException e) {
            Files.deleteIfExists(fresh);
        }
    }

    private static String installId(byte[] key) {
        try {
            return HexFormat.of().formatHex(MessageDigest.getInstance("SHA-256").digest(key)).substring(0, 16);
        } catch (GeneralSecurityException e) {
            return "";
        }
    }

    private static String sign(byte[] key, String text) {
        try {
            Mac mac = Mac.getInstance("HmacSHA256");
            mac.init(new SecretKeySpec(key, "HmacSHA256"));
            return Base64.getEncoder().encodeToString(mac.doFinal(text.getBytes(StandardCharsets.UTF_8)));
        } catch (GeneralSecurityException e) {
            PeerLog.warn(TAG, "cannot sign a receipt: " + e);
            return null;
        }
    }
}
