package @BC_PEER_PACKAGE_JAVA@;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.Properties;
import java.util.UUID;

/**
 * Push registration on this machine: the state is recorded in push.properties in the data folder
 * ("registered", the device "token" issued at the first registration, the "badge" count).
 */
public final class KwGamePush {
    private KwGamePush() {}

    public static synchronized void setBadgeCnt(int count) { update("badge", Integer.toString(Math.max(0, count))); }

    public static synchronized void registerPush() {
        Properties p = read();
        if (p.getProperty("token", "").isEmpty()) p.setProperty("token", UUID.randomUUID().toString());
        p.setProperty("registered", "true");
        write(p);
        PeerLog.info("KwGamePush", "registered for push with token " + p.getProperty("token"));
    }

    public static synchronized void unregisterPush() { update("registered", "false"); }

    private static void update(String key, String value) {
        Properties p = read();
        p.setProperty(key, value);
        write(p);
    }

    private static Path file() { return PeerConfig.dataDir().resolve("push.properties"); }

    private static Properties read() {
        Properties p = new Properties();
        try (InputStream in = Files.newInputStream(file())) {
            p.load(in);
        } catch (NoSuchFileException e) {
            // never registered
        } catch (IOException | IllegalArgumentException e) {
            PeerLog.warn("KwGamePush", "cannot read the push record: " + e);
        }
        return p;
    }

    private static void write(Properties p) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try {
            p.store(out, "bubbleclimb push registration");
        } catch (IOException e) {
            return;
        }
        PeerFiles.writeAtomically(file(), out.toByteArray());
    }
}
