package @BC_PEER_PACKAGE_JAVA@;

/**
 * Diagnostics of the peers. They go to standard error: a peer may be on any thread, and native methods
 * are only ever called on the main thread.
 */
final class PeerLog {
    private PeerLog() {}

    static void info(String tag, String message) { System.err.println("[peer " + tag + "] " + message); }

    static void warn(String tag, String message) { System.err.println("[peer " + tag + "] warning: " + message); }
}
