package @BC_PEER_PACKAGE_JAVA@;

import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The maker's account service on this machine. Its state is iservice.json in the data folder:
 *   {"player": "kakao:<id>" | "facebook:<id>" | "realm:<name>" | absent, "registered": [those ever seen],
 *    "meta": {qualified key: value}, "counters": {name: count}, "payments": [[the seven texts]]}
 * and the events it offers are "events" of iservice_events.json (a JSON array, [] without the file).
 * Every answer is posted to MainThreadQueue. A player's metadata found by messenger or Facebook id is
 * the meta of that same store (one installation plays one player).
 */
public final class KwGameIServiceAPI {
    private KwGameIServiceAPI() {}

    static native void onPlayerRegisterToRealm(boolean ok, boolean firstTime);
    static native void onPlayerGetMetaByKey(boolean ok, String value);
    static native void onPlayerSetMetaByKey(boolean ok);
    static native void onPlayerSetMetaExtensionByKey(boolean ok, String key, String value);
    static native void onPlayerClearMetaByKey(boolean ok, String key);
    static native void onCounter(boolean ok, String name, int count);
    static native void onEventList(boolean ok, String events);
    static native void onEventApply(boolean ok, int eventId, int result);
    static native void onPlayerRegisterToKakao(boolean ok, boolean firstTime);
    static native void onPlayerGetMetaByKakaoId(boolean ok, String kakaoId, String value);
    static native void onSendPaymentToKakao(boolean ok);
    static native void onPlayerRegisterToFacebook(boolean ok, boolean firstTime);
    static native void onPlayerGetMetaByFacebookId(boolean ok, String facebookId, String value);

    public static synchronized boolean isLoggedIn() { return state().get("player") instanceof String; }

    public static synchronized void playerLogout() {
        Map<String, Object> s = state();
        s.remove("player");
        save(s);
    }

    public static synchronized void playerRegisterToKakao(String id, String token, String b, String c, String d) {
        boolean first = register("kakao:" + nz(id));
        MainThreadQueue.post(() -> onPlayerRegisterToKakao(true, first));
    }

    public static synchronized void playerRegisterToRealm(String realm) {
        boolean first = register("realm:" + nz(realm));
        MainThreadQueue.post(() -> onPlayerRegisterToRealm(true, first));
    }

    public static synchronized void playerRegisterToFacebook(String id, String token, String b, String c) {
        boolean first = register("facebook:" + nz(id));
        MainThreadQueue.post(() -> onPlayerRegisterToFacebook(true, first));
    }

    public static synchronized String playerGetLocalMetaByKey(String key) { return metaValue(key); }

    public static synchronized void clearLocalMeta() {
        Map<String, Object> s = state();
        s.put("meta", new LinkedHashMap<String, Object>());
        save(s);
    }

    public static synchronized void playerGetMetaByKey(String key) {
        String value = metaValue(key);
        boolean ok = isLoggedIn();
        MainThreadQueue.post(() -> onPlayerGetMetaByKey(ok, ok ? value : ""));
    }

    public static synchronized void playerSetMetaByKey(String key, String value) {
        boolean ok = isLoggedIn() && putMeta(key, value);
        MainThreadQueue.post(() -> onPlayerSetMetaByKey(ok));
    }

    /** Stores `value` (b) under key and under the extension key (d). */
    public static synchronized void playerSetMetaExtensionByKey(String key, String value, String c, String extKey,
                                                                String e) {
        boolean ok = isLoggedIn() && putMeta(key, value) && putMeta(extKey, value);
        MainThreadQueue.post(() -> onPlayerSetMetaExtensionByKey(ok, nz(key), nz(value)));
    }

    public static synchronized void playerClearMetaByKey(String key, String b) {
        boolean ok = isLoggedIn() && putMeta(key, null);
        MainThreadQueue.post(() -> onPlayerClearMetaByKey(ok, nz(key)));
    }

    public static synchronized void playerGetMetaByKakaoId(String kakaoId, String b, String key, String d) {
        String value = metaValue(key);
        MainThreadQueue.post(() -> onPlayerGetMetaByKakaoId(true, nz(kakaoId), value));
    }

    public static synchronized void playerGetMetaByFacebookId(String facebookId, String b, String key, String d) {
        String value = metaValue(key);
        MainThreadQueue.post(() -> onPlayerGetMetaByFacebookId(true, nz(facebookId), value));
    }

    public static synchronized void sendPaymentToKakao(String a, String b, String c, String d, String e, String f,
                                                       String g) {
        Map<String, Object> s = state();
        List<Object> payments = new ArrayList<>(PeerJson.array(s.get("payments")));
        List<Object> payment = new ArrayList<>();
        for (String t : new String[] {a, b, c, d, e, f, g}) payment.add(nz(t));
        payments.add(payment);
        s.put("payments", payments);
        boolean ok = save(s);
        MainThreadQueue.post(() -> onSendPaymentToKakao(ok));
    }

    /** Raises the counter `name` by one when `increase`; reports its count either way. */
    public static synchronized void counter(String name, boolean increase) {
        Map<String, Object> s = state();
        Map<String, Object> counters = new LinkedHashMap<>(PeerJson.object(s.get("counters")));
        int count = (int) PeerJson.number(counters, nz(name), 0) + (increase ? 1 : 0);
        counters.put(nz(name), (double) count);
        s.put("counters", counters);
        boolean ok = save(s);
        MainThreadQueue.post(() -> onCounter(ok, nz(name), count));
    }

    public static synchronized void eventList(boolean all) {
        Object events = PeerJson.object(PeerJson.readFile(PeerConfig.dataDir().resolve("iservice_events.json")))
                .get("events");
        String text = PeerJson.write(PeerJson.array(events));
        MainThreadQueue.post(() -> onEventList(true, text));
    }

    /** Applies an event the list offers (result 1) or reports an unknown one (ok false, result 0). */
    public static synchronized void eventApply(int eventId) {
        boolean known = false;
        Object events = PeerJson.object(PeerJson.readFile(PeerConfig.dataDir().resolve("iservice_events.json")))
                .get("events");
        for (Object e : PeerJson.array(events)) {
            known |= PeerJson.number(PeerJson.object(e), "id", Double.NaN) == eventId;
        }
        boolean ok = known;
        MainThreadQueue.post(() -> onEventApply(ok, eventId, ok ? 1 : 0));
    }

    // ---------------------------------------------------------------------------------------------------

    private static String nz(String s) { return s == null ? "" : s; }

    private static Path file() { return PeerConfig.dataDir().resolve("iservice.json"); }

    private static Map<String, Object> state() {
        return new LinkedHashMap<>(PeerJson.object(PeerJson.readFile(file())));
    }

    private static boolean save(Map<String, Object> s) {
        return PeerFiles.writeAtomically(file(), PeerJson.write(s).getBytes(StandardCharsets.UTF_8));
    }

    /** Makes `player` the logged-in player; whether it registered for the first time. */
    private static boolean register(String player) {
        Map<String, Object> s = state();
        List<Object> seen = new ArrayList<>(PeerJson.array(s.get("registered")));
        boolean first = !seen.contains(player);
        if (first) seen.add(player);
        s.put("registered", seen);
        s.put("player", player);
        save(s);
        return first;
    }

    private static String metaValue(String key) {
        return PeerJson.string(PeerJson.object(state().get("meta")), nz(key), "");
    }

    private static boolean putMeta(String key, String value) {
        Map<String, Object> s = state();
        Map<String, Object> meta = new LinkedHashMap<>(PeerJson.object(s.get("meta")));
        if (value == null) meta.remove(nz(key)); else meta.put(nz(key), value);
        s.put("meta", meta);
        return save(s);
    }
}
