package @BC_PEER_PACKAGE_JAVA@;

import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The messenger service of this machine, answering from the sandbox of KakaoSandbox. Requests by
 * protocol number are answered through MainThreadQueue with onKwGameKakaoResponse(protocol, ok, code,
 * first, second). Protocol numbers: 1 login, 2 logout, 3 the local user, 4 friends, 5 send a message (body:
 * the receiver's id), 6 unregister, 7 use a heart. Codes: 0 done, 1 cancelled, -1 failed, -2 not logged in,
 * -3 unknown protocol or receiver. Answers: login and the local user give the user's JSON
 * {"userId", "nickName", "profileImageUrl"}; friends give the JSON arrays of friends with and without the
 * game; use-a-heart gives the heart information.
 */
public final class KwGameKakao {
    static final int LOGIN = 1;
    static final int LOGOUT = 2;
    static final int LOCAL_USER = 3;
    static final int FRIENDS = 4;
    static final int SEND_MESSAGE = 5;
    static final int UNREGISTER = 6;
    static final int USE_HEART = 7;

    private static final String TAG = "KwGameKakao";
    private static Boolean loggedIn;  // null: as the sandbox says at start
    private static Integer hearts;    // null: as the sandbox says
    private static double heartsSpentAt;

    private KwGameKakao() {}

    static native void onKwGameKakaoResponse(int protocol, boolean ok, int code, String first, String second);

    public static synchronized void init(String clientId, String secret, String redirect) {
        PeerLog.info(TAG, "init for client " + clientId);
    }

    public static void initCompleted() {}

    /** Whether the sandbox names a user to log in as. */
    public static boolean isAvailableKakao() { return !KakaoSandbox.id(KakaoSandbox.me()).isEmpty(); }

    public static synchronized boolean isLoggedIn() {
        if (loggedIn == null) loggedIn = PeerJson.bool(KakaoSandbox.kakao(), "loggedIn", false) && isAvailableKakao();
        return loggedIn;
    }

    public static synchronized void request(int protocol, String body) {
        switch (protocol) {
            case LOGIN: {
                String outcome = KakaoSandbox.outcome("login");
                if (!isAvailableKakao() || outcome.equals("fail")) {
                    answer(protocol, false, -1, "", "");
                } else if (outcome.equals("cancel")) {
                    answer(protocol, false, 1, "", "");
                } else {
                    loggedIn = true;
                    answer(protocol, true, 0, PeerJson.write(KakaoSandbox.describe(KakaoSandbox.me())), "");
                }
                return;
            }
            case LOGOUT:
            case UNREGISTER:
                loggedIn = false;
                answer(protocol, true, 0, "", "");
                return;
            default:
                break;
        }
        if (!isLoggedIn()) {
            answer(protocol, false, -2, "", "");
            return;
        }
        switch (protocol) {
            case LOCAL_USER:
            case FRIENDS:
                answer(protocol, true, 0, getInfo(protocol), protocol == FRIENDS
                        ? PeerJson.write(KakaoSandbox.friends(false)) : "");
                return;
            case SEND_MESSAGE: {
                boolean known = false;
                for (Object f : KakaoSandbox.friends(true)) known |= PeerJson.object(f).get("userId").equals(body);
                for (Object f : KakaoSandbox.friends(false)) known |= PeerJson.object(f).get("userId").equals(body);
                if (known) Shell.record("kakaoMessage", body);
                answer(protocol, known, known ? 0 : -3, body, "");
                return;
            }
            case USE_HEART: {
                int current = currentHearts();
                if (current > 0) {
                    hearts = current - 1;
                    heartsSpentAt = now();
                }
                answer(protocol, current > 0, current > 0 ? 0 : -1, getHeartInfo(), "");
                return;
            }
            default:
                answer(protocol, false, -3, "", "");
        }
    }

    /** The local user's JSON (3) or the JSON array of friends with the game (4) while logged in; else "". */
    public static synchronized String getInfo(int protocol) {
        if (!isLoggedIn()) return "";
        if (protocol == LOCAL_USER) return PeerJson.write(KakaoSandbox.describe(KakaoSandbox.me()));
        if (protocol == FRIENDS) return PeerJson.write(KakaoSandbox.friends(true));
        return "";
    }

    public static synchronized String getHeartInfo() {
        Map<String, Object> config = PeerJson.object(KakaoSandbox.kakao().get("hearts"));
        int max = (int) PeerJson.number(config, "max", 5);
        int regen = (int) PeerJson.number(config, "regenSeconds", 480);
        int current = currentHearts();
        double t = now();
        Map<String, Object> info = new LinkedHashMap<>();
        info.put("maxHeart", (double) max);
        info.put("rechargeableHeart", (double) Math.max(0, max - current));
        info.put("currHeart", (double) current);
        info.put("serverTime", t);
        info.put("clientTime", t);
        info.put("heartRegenStartTime", current < max ? heartsSpentAt : 0.0);
        info.put("heartRegenDuration", (double) regen);
        int left = current < max ? (int) Math.max(0, regen - (t - heartsSpentAt)) : 0;
        info.put("heartRegenLeftTime", (double) left);
        return PeerJson.write(info);
    }

    public static double getCurrTime() { return now(); }

    public static synchronized String getAccToken() {
        return isLoggedIn() ? PeerJson.string(KakaoSandbox.me(), "accessToken", "") : "";
    }

    public static String getSdkVer() { return "sandbox-1.0"; }

    public static String getExcuteUri() { return PeerJson.string(KakaoSandbox.kakao(), "executeUri", ""); }

    private static int currentHearts() {
        if (hearts == null) {
            Map<String, Object> config = PeerJson.object(KakaoSandbox.kakao().get("hearts"));
            hearts = (int) PeerJson.number(config, "current", PeerJson.number(config, "max", 5));
        }
        return hearts;
    }

    private static double now() { return System.currentTimeMillis() / 1000.0; }

    private static void answer(int protocol, boolean ok, int code, String first, String second) {
        MainThreadQueue.post(() -> onKwGameKakaoResponse(protocol, ok, code, first, second));
    }

    /** Forgets the login and heart state, so the sandbox file counts again (for the tests). */
    public static synchronized void resetSandboxState() {
        loggedIn = null;
        hearts = null;
        heartsSpentAt = 0;
    }
}
