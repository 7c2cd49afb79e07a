package @BC_PEER_PACKAGE_JAVA@;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * The movie player on this machine. It draws nothing: playing a movie records it in actions.jsonl
 * ("playMovie") and reports its play states through MainThreadQueue: 1 (playing), then 2 (finished),
 * or -1 when the movie file cannot be found (a relative path is looked up in the patch folder, then the
 * data folder) or the player was not initialised.
 */
public final class KwGameMediaPlayer {
    static final int STATE_PLAYING = 1;
    static final int STATE_FINISHED = 2;
    static final int STATE_SKIPPED = 3;
    static final int STATE_ERROR = -1;

    private static boolean ready;

    private KwGameMediaPlayer() {}

    static native void onKwGameMediaPlayerPlayState(int state);

    public static synchronized void initPlayer(boolean flag) { ready = true; }

    public static synchronized void releasePlayer() { ready = false; }

    public static synchronized void playMovie(String path, boolean skippable) {
        Path movie = find(path);
        if (!ready || movie == null) {
            post(STATE_ERROR);
            return;
        }
        Shell.record("playMovie", movie.toString());
        post(STATE_PLAYING);
        post(STATE_FINISHED);
    }

    private static Path find(String path) {
        if (path == null || path.isEmpty()) return null;
        if (path.startsWith("/")) return Files.isRegularFile(Paths.get(path)) ? Paths.get(path) : null;
        for (Path root : new Path[] {PeerConfig.patchDir(), PeerConfig.dataDir()}) {
            Path p = PeerConfig.resolveInside(root, path);
            if (p != null && Files.isRegularFile(p)) return p;
        }
        return null;
    }

    private static void post(int state) { MainThreadQueue.post(() -> onKwGameMediaPlayerPlayState(state)); }
}
