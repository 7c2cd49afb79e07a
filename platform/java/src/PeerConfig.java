package @BC_PEER_PACKAGE_JAVA@;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * The folders the peers work in, read from system properties that the host sets when it starts the VM:
 * bubbleclimb.dataDir (key/value store, web log, records), bubbleclimb.cacheDir (downloads),
 * bubbleclimb.patchDir (where patched content goes; the host searches it first) and
 * bubbleclimb.patchSource (the folder the desktop patcher takes newer files from).
 * They are read on every use, so a change takes effect at once.
 */
final class PeerConfig {
    private PeerConfig() {}

    static Path dataDir() {
        String dir = System.getProperty("bubbleclimb.dataDir", "");
        if (!dir.isEmpty()) return Paths.get(dir).toAbsolutePath().normalize();
        // The same default as the engine's writable folder.
        String xdg = System.getenv("XDG_DATA_HOME");
        if (xdg != null && xdg.startsWith("/")) return Paths.get(xdg, "bubbleclimb");
        return Paths.get(System.getProperty("user.home", "."), ".local", "share", "bubbleclimb");
    }

    static Path cacheDir() { return folder("bubbleclimb.cacheDir", "cache"); }

    static Path patchDir() { return folder("bubbleclimb.patchDir", "patch"); }

    static Path patchSource() { return folder("bubbleclimb.patchSource", "patch_source"); }

    private static Path folder(String property, String inData) {
        String dir = System.getProperty(property, "");
        if (!dir.isEmpty()) return Paths.get(dir).toAbsolutePath().normalize();
        return dataDir().resolve(inData);
    }

    /**
     * The file `name` inside `root`, or null when the name is refused: empty, absolute, with a ".." or
     * empty component, a NUL or a backslash, or reaching outside the root through a symbolic link. Names
     * come partly from servers, so nothing they name may land elsewhere.
     */
    static Path resolveInside(Path root, String name) {
        if (name == null || name.isEmpty() || name.startsWith("/") || name.indexOf('\0') >= 0
                || name.indexOf('\\') >= 0) {
            return null;
        }
        for (String part : name.split("/", -1)) {
            if (part.isEmpty() || part.equals("..") || part.equals(".")) return null;
        }
        Path base = root.toAbsolutePath().normalize();
        Path target = base.resolve(name).normalize();
        if (!target.startsWith(base) || target.equals(base)) return null;
        // A root that does not exist yet holds no links that could lead out of it.
        if (!Files.exists(base)) return target;
        try {
            // Follow the links that exist along the way: the nearest existing ancestor must stay inside.
            Path realBase = base.toRealPath();
            Path existing = target;
            while (existing != null && !Files.exists(existing)) existing = existing.getParent();
            if (existing != null && !existing.toRealPath().startsWith(realBase)) return null;
        } catch (IOException e) {
            return null;
        }
        return target;
    }
}
