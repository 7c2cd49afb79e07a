package @BC_PEER_PACKAGE_JAVA@;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.concurrent.ThreadLocalRandom;

/** File helpers of the peers: atomic replacement, appended lines and JSON text. */
final class PeerFiles {
    private PeerFiles() {}

    /** A fresh name beside `target` for writing before the rename. */
    static Path tempFor(Path target) {
        long n = ThreadLocalRandom.current().nextLong() & Long.MAX_VALUE;
        return target.resolveSibling("." + target.getFileName() + ".part-" + Long.toString(n, 36));
    }

    /** Moves `from` over `to` in one step (a reader sees the old file or the new one, never half). */
    static void replace(Path from, Path to) throws IOException {
        try {
            Files.move(from, to, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
        } catch (AtomicMoveNotSupportedException e) {
            Files.move(from, to, StandardCopyOption.REPLACE_EXISTING);
        }
    }

    /** Writes `data` to a temp file, syncs it and renames it over `target`. False when that failed. */
    static boolean writeAtomically(Path target, byte[] data) {
        Path temp = null;
        try {
            Files.createDirectories(target.getParent());
            temp = tempFor(target);
            try (FileChannel ch = FileChannel.open(temp, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE)) {
                ByteBuffer buf = ByteBuffer.wrap(data);
                while (buf.hasRemaining()) ch.write(buf);
                ch.force(true);
            }
            replace(temp, target);
            return true;
        } catch (IOException | RuntimeException e) {
            PeerLog.warn("PeerFiles", "cannot write " + target + ": " + e);
            if (temp != null) {
                try {
                    Files.deleteIfExists(temp);
                } catch (IOException ignored) {
                    // nothing more to do: the target was not touched
                }
            }
            return false;
        }
    }

    /** Appends one line (a newline is added) in a single write. */
    static boolean appendLine(Path file, String line) {
        try {
            Files.createDirectories(file.getParent());
            Files.write(file, (line + "\n").getBytes(StandardCharsets.UTF_8), StandardOpenOption.CREATE,
                    StandardOpenOption.APPEND, StandardOpenOption.WRITE);
            return true;
        } catch (IOException | RuntimeException e) {
            PeerLog.warn("PeerFiles", "cannot append to " + file + ": " + e);
            return false;
        }
    }

    /** `s` as a JSON string literal (null as ""). */
    static String quote(String s) {
        if (s == null) s = "";
        StringBuilder b = new StringBuilder(s.length() + 2).append('"');
        for (int i = 0; i < s.length(); ++i) {
            char c = s.charAt(i);
            switch (c) {
                case '"': b.append("\\\""); break;
                case '\\': b.append("\\\\"); break;
                case '\n': b.append("\\n"); break;
                case '\r': b.append("\\r"); break;
                case '\t': b.append("\\t"); break;
                default:
                    if (c < 0x20) {
                        b.append(String.format("\\u%04x", (int) c));
                    } else {
                        b.append(c);
                    }
            }
        }
        return b.append('"').toString();
    }
}
