package @BC_PEER_PACKAGE_JAVA@;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.Properties;

/**
 * The persistent key/value store: KwGameProperty.properties in the data folder, rewritten atomically on
 * every change (temp file, sync, rename), so a crash leaves the old store or the new one. Each value
 * remembers its type; a getter answers its default for a key that was never set or holds another type.
 */
public final class KwGameProperty {
    private static final String FILE = "KwGameProperty.properties";
    private static Properties store;
    private static Path loadedFrom;

    private KwGameProperty() {}

    public static synchronized void setBool(String key, boolean value) { put(key, "b:" + value); }

    public static synchronized void setString(String key, String value) { put(key, "s:" + (value == null ? "" : value)); }

    public static synchronized void setInt(String key, int value) { put(key, "i:" + value); }

    public static synchronized void setDouble(String key, double value) { put(key, "d:" + value); }

    public static synchronized boolean getBool(String key, boolean def) {
        String v = typed(key, "b:");
        return v == null ? def : v.equals("true");
    }

    public static synchronized String getString(String key, String def) {
        String v = typed(key, "s:");
        return v == null ? def : v;
    }

    public static synchronized int getInt(String key, int def) {
        String v = typed(key, "i:");
        if (v == null) return def;
        try {
            return Integer.parseInt(v);
        } catch (NumberFormatException e) {
            return def;
        }
    }

    public static synchronized double getDouble(String key, double def) {
        String v = typed(key, "d:");
        if (v == null) return def;
        try {
            return Double.parseDouble(v);
        } catch (NumberFormatException e) {
            return def;
        }
    }

    private static String typed(String key, String prefix) {
        if (key == null) return null;
        String v = store().getProperty(key);
        return v != null && v.startsWith(prefix) ? v.substring(prefix.length()) : null;
    }

    private static void put(String key, String value) {
        if (key == null) return;
        Properties p = store();
        p.setProperty(key, value);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try {
            p.store(out, "bubbleclimb key/value store");
        } catch (IOException e) {
            PeerLog.warn("KwGameProperty", "cannot encode the store: " + e);
            return;
        }
        PeerFiles.writeAtomically(loadedFrom, out.toByteArray());
    }

    /** The store of the current data folder, read on first use (and again when the folder changes). */
    private static Properties store() {
        Path file = PeerConfig.dataDir().resolve(FILE);
        if (store != null && file.equals(loadedFrom)) return store;
        Properties p = new Properties();
        try (InputStream in = Files.newInputStream(file)) {
            p.load(in);
        } catch (NoSuchFileException e) {
            // a first start: the store is empty
        } catch (IOException | IllegalArgumentException e) {
            PeerLog.warn("KwGameProperty", "cannot read " + file + ", starting empty: " + e);
        }
        store = p;
        loadedFrom = file;
        return p;
    }
}
