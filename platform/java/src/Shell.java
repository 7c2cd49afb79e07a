package @BC_PEER_PACKAGE_JAVA@;

import java.io.IOException;
import java.time.OffsetDateTime;
import java.util.ArrayList;
import java.util.List;

/**
 * What the application shell does around the peers: it loads the native library, hears that the game
 * wants to end, and hands addresses to the system (browser, mail, store pages).
 *
 * Addresses are always recorded as JSON lines in actions.jsonl in the data folder; they are also opened
 * with the command named by -Dbubbleclimb.openCommand (for example xdg-open) when one is given, so a
 * headless run never starts a browser.
 */
public final class Shell {
    private static volatile boolean exitRequested;

    private Shell() {}

    /**
     * System.loadLibrary(name), as an Android activity does at start. In a host that links the library
     * statically this finds the built-in library (JNI_OnLoad_name) and links native methods by their
     * exported names. Answers whether it loaded.
     */
    public static boolean loadLibrary(String name) {
        try {
            System.loadLibrary(name);
            return true;
        } catch (UnsatisfiedLinkError | SecurityException e) {
            PeerLog.warn("Shell", "cannot load library " + name + ": " + e);
            return false;
        }
    }

    /** Whether a peer asked the application to end (the host ends its frame loop when it sees this). */
    public static boolean isExitRequested() { return exitRequested; }

    static void requestExit() {
        exitRequested = true;
        record("terminateApp", "");
    }

    /** Records `action` on `target` and opens the target with the configured command, if any. */
    static boolean open(String action, String target) {
        record(action, target);
        String command = System.getProperty("bubbleclimb.openCommand", "").trim();
        if (command.isEmpty()) return true;
        List<String> argv = new ArrayList<>(List.of(command.split("\\s+")));
        argv.add(target);
        try {
            new ProcessBuilder(argv).inheritIO().start();
            return true;
        } catch (IOException | RuntimeException e) {
            PeerLog.warn("Shell", "cannot run " + command + ": " + e);
            return false;
        }
    }

    static void record(String action, String target) {
        String line = "{\"time\":" + PeerFiles.quote(OffsetDateTime.now().toString()) + ",\"action\":"
                + PeerFiles.quote(action) + ",\"target\":" + PeerFiles.quote(target) + "}";
        PeerFiles.appendLine(PeerConfig.dataDir().resolve("actions.jsonl"), line);
    }
}
