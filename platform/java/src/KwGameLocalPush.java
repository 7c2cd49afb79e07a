package @BC_PEER_PACKAGE_JAVA@;

import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Local notifications on this machine: the scheduled ones are kept in local_pushes.json in the data
 * folder, {"pushes": [{"id", "title", "message", "fireAt" (seconds since 1970)}]}, in the order they were
 * added; adding an id again replaces it. Nothing shows them on the desktop: the file is the record.
 */
public final class KwGameLocalPush {
    private KwGameLocalPush() {}

    public static synchronized void addLocalPush(String id, String title, String message, int afterSeconds) {
        List<Object> pushes = pushes();
        pushes.removeIf(p -> PeerJson.string(PeerJson.object(p), "id", "").equals(id == null ? "" : id));
        Map<String, Object> push = new LinkedHashMap<>();
        push.put("id", id == null ? "" : id);
        push.put("title", title == null ? "" : title);
        push.put("message", message == null ? "" : message);
        push.put("fireAt", (double) (System.currentTimeMillis() / 1000 + Math.max(0, afterSeconds)));
        pushes.add(push);
        save(pushes);
    }

    public static synchronized void removeLocalPush(String id) {
        List<Object> pushes = pushes();
        pushes.removeIf(p -> PeerJson.string(PeerJson.object(p), "id", "").equals(id == null ? "" : id));
        save(pushes);
    }

    public static synchronized void removeAllLocalPushes() { save(new ArrayList<>()); }

    private static Path file() { return PeerConfig.dataDir().resolve("local_pushes.json"); }

    private static List<Object> pushes() {
        return new ArrayList<>(PeerJson.array(PeerJson.object(PeerJson.readFile(file())).get("pushes")));
    }

    private static void save(List<Object> pushes) {
        Map<String, Object> root = new LinkedHashMap<>();
        root.put("pushes", pushes);
        PeerFiles.writeAtomically(file(), PeerJson.write(root).getBytes(StandardCharsets.UTF_8));
    }
}
