package @BC_PEER_PACKAGE_JAVA@;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The local stand-in for the messenger service, read from social_sandbox.json in the data folder, the
 * file the social kit reads for its users and friends (read on every use, so a test can change it):
 *
 *   {"me": {"id": "k100", "firstName": "Mina", "lastName": "Kim", "accessToken": "t0k", "photo": "url"},
 *    "friends": [{"id": "k200", "name": "Joon", "photo": "url", "installed": true}],
 *    "kakao": {"loggedIn": false, "outcomes": {"login": "ok" | "fail" | "cancel"},
 *              "hearts": {"max": 5, "current": 5, "regenSeconds": 480},
 *              "executeUri": "kakao123://exec?x=1", "appLaunchData": "{...}",
 *              "talkInstalled": true, "storyInstalled": true}}
 *
 * Every member is optional; friend ids may also be given as "userId" or "fbId". The "kakao" member belongs
 * to the messenger peers only: "loggedIn" is the state at start, "outcomes" how requests end.
 */
final class KakaoSandbox {
    private KakaoSandbox() {}

    static Path file() { return PeerConfig.dataDir().resolve("social_sandbox.json"); }

    static Map<String, Object> root() { return PeerJson.object(PeerJson.readFile(file())); }

    static Map<String, Object> kakao() { return PeerJson.object(root().get("kakao")); }

    static Map<String, Object> me() { return PeerJson.object(root().get("me")); }

    static String id(Map<String, Object> user) {
        for (String k : new String[] {"id", "userId", "fbId"}) {
            Object v = user.get(k);
            if (v instanceof String && !((String) v).isEmpty()) return (String) v;
            if (v instanceof Double) return PeerJson.write(v);
        }
        return "";
    }

    static String name(Map<String, Object> user) {
        String name = PeerJson.string(user, "name", "");
        if (!name.isEmpty()) return name;
        String first = PeerJson.string(user, "firstName", ""), last = PeerJson.string(user, "lastName", "");
        return first.isEmpty() || last.isEmpty() ? first + last : first + " " + last;
    }

    /** How the operation ends: "ok" (also for anything unknown), "fail" or "cancel". */
    static String outcome(String operation) {
        String o = PeerJson.string(PeerJson.object(kakao().get("outcomes")), operation, "ok");
        return o.equals("fail") || o.equals("cancel") ? o : "ok";
    }

    /** {"userId", "nickName", "profileImageUrl"} of a user. */
    static Map<String, Object> describe(Map<String, Object> user) {
        Map<String, Object> out = new LinkedHashMap<>();
        out.put("userId", id(user));
        out.put("nickName", name(user));
        out.put("profileImageUrl", PeerJson.string(user, "photo", ""));
        return out;
    }

    /** The friends who have the game (installed) or not, described. */
    static List<Object> friends(boolean installed) {
        List<Object> out = new ArrayList<>();
        for (Object f : PeerJson.array(root().get("friends"))) {
            Map<String, Object> friend = PeerJson.object(f);
            if (id(friend).isEmpty()) continue;
            if (PeerJson.bool(friend, "installed", true) == installed) out.add(describe(friend));
        }
        return out;
    }
}
