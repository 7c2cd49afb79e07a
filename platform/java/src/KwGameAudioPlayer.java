package @BC_PEER_PACKAGE_JAVA@;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import javax.sound.sampled.AudioFileFormat;
import javax.sound.sampled.AudioSystem;

/**
 * The streamed audio player on this machine. The host's own mixer plays the game's sound; this player
 * keeps the play state that a phone's would (what plays, looping, paused, volume), measures the play
 * time on the clock and reads the length of formats the JDK knows (WAV, AIFF, AU; 0 for others). Each
 * play is recorded in actions.jsonl ("playAudio").
 */
public final class KwGameAudioPlayer {
    private static String current = "";
    private static boolean loop;
    private static double total;
    private static double volume = 1.0;
    private static long startedAt;  // ms; 0 while not playing
    private static double playedBefore;

    private KwGameAudioPlayer() {}

    public static synchronized void playAudio(String path, boolean looping) {
        current = path == null ? "" : path;
        loop = looping;
        total = length(current);
        playedBefore = 0;
        startedAt = System.currentTimeMillis();
        Shell.record("playAudio", current);
    }

    public static synchronized void release() {
        current = "";
        total = 0;
        startedAt = 0;
        playedBefore = 0;
    }

    public static synchronized void pause() {
        if (startedAt == 0) return;
        playedBefore += (System.currentTimeMillis() - startedAt) / 1000.0;
        startedAt = 0;
    }

    public static synchronized void resume() {
        if (startedAt == 0 && !current.isEmpty()) startedAt = System.currentTimeMillis();
    }

    public static synchronized double getTotalPlayTime() { return total; }

    /** Seconds into the current song (wrapping when it loops and its length is known). */
    public static synchronized double getCurrentPlayTime() {
        if (current.isEmpty()) return 0;
        double t = playedBefore + (startedAt == 0 ? 0 : (System.currentTimeMillis() - startedAt) / 1000.0);
        if (total > 0) t = loop ? t % total : Math.min(t, total);
        return t;
    }

    public static synchronized void setVolume(double v) { volume = Math.max(0, Math.min(1, v)); }

    /** The volume set last, 0 to 1 (for the host and the tests). */
    public static synchronized double getVolume() { return volume; }

    private static double length(String path) {
        Path p = path.startsWith("/") ? Paths.get(path) : PeerConfig.resolveInside(PeerConfig.patchDir(), path);
        if (p == null || !Files.isRegularFile(p)) return 0;
        try {
            AudioFileFormat format = AudioSystem.getAudioFileFormat(p.toFile());
            long frames = format.getFrameLength();
            float rate = format.getFormat().getFrameRate();
            return frames > 0 && rate > 0 ? frames / (double) rate : 0;
        } catch (Exception e) {
            return 0;  // a format the JDK does not read
        }
    }
}
