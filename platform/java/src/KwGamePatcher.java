package @BC_PEER_PACKAGE_JAVA@;

import java.io.IOException;
import java.io.InputStream;
import java.net.URI;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.FileTime;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * The content patcher of this machine. initPatcher(cms id, app id, "fs") runs one pass on a worker
 * thread: files of the patch source folder that are missing from the patch folder, or differ in size or
 * are newer there, are offered to onCheckToBeUpdatedFile (an answer of "skip" leaves a file out), then
 * copied into the patch folder (temp file, then rename) with a download status after each file, and the
 * pass ends with onPatchComplete. The first pass on a data folder reports onFirstTimeAppInstall first.
 * Every report reaches the native side through MainThreadQueue, so on the host's main thread.
 */
public final class KwGamePatcher {
    /** The answer of onCheckToBeUpdatedFile that leaves a file out of the pass. */
    static final String SKIP = "skip";

    private static final ExecutorService WORKER = PeerThreads.single("KwGamePatcher");

    private KwGamePatcher() {}

    static native String onCheckToBeUpdatedFile(String file);

    static native void onEventPopupClosed(boolean shown);

    static native void onPatchComplete();

    static native void onNotiDownloadStatus(int done, int total);

    static native void onFirstTimeAppInstall();

    public static void initPatcher(String cmsId, String appId, String mode) {
        PeerLog.info("KwGamePatcher", "patch pass for " + cmsId + " / " + appId + " (" + mode + ")");
        WORKER.submit(() -> runPass(mode));
    }

    public static boolean isPatchFileExist(String file) {
        Path p = PeerConfig.resolveInside(PeerConfig.patchDir(), file);
        return p != null && Files.isRegularFile(p);
    }

    public static String getPatchFilePath(String file) {
        Path p = PeerConfig.resolveInside(PeerConfig.patchDir(), file);
        return p != null && Files.isRegularFile(p) ? p.toString() : "";
    }

    /** {"mode": "fs", "source": folder, "target": folder, "files": [names in the patch folder]}. */
    public static String getListConfig() {
        Path target = PeerConfig.patchDir();
        StringBuilder b = new StringBuilder("{\"mode\":\"fs\",\"source\":");
        b.append(PeerFiles.quote(PeerConfig.patchSource().toString())).append(",\"target\":");
        b.append(PeerFiles.quote(target.toString())).append(",\"files\":[");
        List<String> names = listFiles(target);
        for (int i = 0; i < names.size(); ++i) b.append(i > 0 ? "," : "").append(PeerFiles.quote(names.get(i)));
        return b.append("]}").toString();
    }

    /** Shows event.txt of the patch source as the maker's event page, if there is one, and reports its close. */
    public static void showEvents() {
        Path page = PeerConfig.patchSource().resolve("event.txt");
        boolean shown = Files.isRegularFile(page);
        if (shown) Shell.record("showEvents", page.toString());
        MainThreadQueue.post(() -> onEventPopupClosed(shown));
    }

    /** The body of a GET of `url` as UTF-8 text; "" on any failure or a status other than 200. */
    public static String getTextDataFromUrl(String url) {
        try {
            HttpRequest request = HttpRequest.newBuilder(URI.create(url)).timeout(Duration.ofSeconds(20)).GET().build();
            HttpResponse<String> response = PeerThreads.http().send(request,
                    HttpResponse.BodyHandlers.ofString(StandardCharsets.UTF_8));
            return response.statusCode() == 200 ? response.body() : "";
        } catch (IOException | IllegalArgumentException | SecurityException e) {
            PeerLog.warn("KwGamePatcher", "cannot fetch " + url + ": " + e);
            return "";
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return "";
        }
    }

    /** The MD5 of a file, as 32 lower-case hex digits: a name in the patch folder or a full path. */
    public static String calcMD5(String path) {
        if (path == null || path.isEmpty()) return "";
        Path p = path.startsWith("/") ? Path.of(path) : PeerConfig.resolveInside(PeerConfig.patchDir(), path);
        if (p == null) return "";
        try (InputStream in = Files.newInputStream(p)) {
            MessageDigest md = MessageDigest.getInstance("MD5");
            byte[] buf = new byte[65536];
            for (int n; (n = in.read(buf)) > 0;) md.update(buf, 0, n);
            StringBuilder hex = new StringBuilder();
            for (byte x : md.digest()) hex.append(String.format("%02x", x));
            return hex.toString();
        } catch (IOException | NoSuchAlgorithmException | RuntimeException e) {
            return "";
        }
    }

    private static void runPass(String mode) {
        try {
            Path marker = PeerConfig.dataDir().resolve(".patcher-installed");
            if (!Files.exists(marker)) {
                PeerFiles.writeAtomically(marker, new byte[0]);
                MainThreadQueue.post(KwGamePatcher::onFirstTimeAppInstall);
            }
            if ("fs".equals(mode)) copyNewer(PeerConfig.patchSource(), PeerConfig.patchDir());
            else PeerLog.warn("KwGamePatcher", "unknown patch mode '" + mode + "': nothing to do");
        } catch (RuntimeException e) {
            PeerLog.warn("KwGamePatcher", "patch pass failed: " + e);
        }
        MainThreadQueue.post(KwGamePatcher::onPatchComplete);
    }

    private static void copyNewer(Path source, Path target) {
        List<String> candidates = new ArrayList<>();
        for (String name : listFiles(source)) {
            Path to = PeerConfig.resolveInside(target, name);
            if (to != null && isNewer(source.resolve(name), to)) candidates.add(name);
        }
        if (candidates.isEmpty()) return;

        // One main-thread task asks about every candidate; the pass waits for the answers.
        CompletableFuture<List<String>> answers = new CompletableFuture<>();
        MainThreadQueue.post(() -> {
            try {
                List<String> list = new ArrayList<>();
                for (String name : candidates) list.add(onCheckToBeUpdatedFile(name));
                answers.complete(list);
            } catch (Throwable t) {
                answers.completeExceptionally(t);
            }
        });
        List<String> replies;
        try {
            replies = answers.get();
        } catch (ExecutionException e) {
            PeerLog.warn("KwGamePatcher", "update check failed, patching every file: " + e.getCause());
            replies = List.of();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return;
        }

        List<Path> files = new ArrayList<>();
        for (int i = 0; i < candidates.size(); ++i) {
            if (i < replies.size() && SKIP.equals(replies.get(i))) continue;
            files.add(Path.of(candidates.get(i)));
        }
        long total = 0;
        for (Path f : files) total += size(source.resolve(f));
        // The report carries ints: large passes are counted in KiB.
        long unit = total > Integer.MAX_VALUE ? 1024 : 1;
        long done = 0;
        postStatus(done, total, unit);
        for (Path f : files) {
            Path from = source.resolve(f);
            Path to = PeerConfig.resolveInside(target, f.toString());
            if (to != null && copy(from, to)) done += size(from);
            postStatus(done, total, unit);
        }
    }

    private static void postStatus(long done, long total, long unit) {
        int d = (int) (done / unit);
        int t = (int) (total / unit);
        MainThreadQueue.post(() -> onNotiDownloadStatus(d, t));
    }

    private static boolean copy(Path from, Path to) {
        Path temp = null;
        try {
            Files.createDirectories(to.getParent());
            temp = PeerFiles.tempFor(to);
            Files.copy(from, temp, StandardCopyOption.COPY_ATTRIBUTES);
            PeerFiles.replace(temp, to);
            return true;
        } catch (IOException | RuntimeException e) {
            PeerLog.warn("KwGamePatcher", "cannot copy " + from + ": " + e);
            try {
                if (temp != null) Files.deleteIfExists(temp);
            } catch (IOException ignored) {
                // the temp name is never used again
            }
            return false;
        }
    }

    private static boolean isNewer(Path from, Path to) {
        try {
            if (!Files.isRegularFile(to)) return true;
            FileTime a = Files.getLastModifiedTime(from);
            FileTime b = Files.getLastModifiedTime(to);
            // Milliseconds: a copy keeps the time only to the precision the file system and JDK give it.
            return a.toMillis() > b.toMillis() || Files.size(from) != Files.size(to);
        } catch (IOException e) {
            return true;
        }
    }

    private static long size(Path p) {
        try {
            return Files.size(p);
        } catch (IOException e) {
            return 0;
        }
    }

    /** Regular files under `root` as relative names with '/', sorted; temp files and event.txt are left out. */
    private static List<String> listFiles(Path root) {
        if (!Files.isDirectory(root)) return List.of();
        try (Stream<Path> walk = Files.walk(root)) {
            return walk.filter(Files::isRegularFile)
                    .map(p -> root.relativize(p).toString())
                    .filter(n -> !n.equals("event.txt") && !n.contains("/.") && !n.startsWith("."))
                    .sorted()
                    .collect(Collectors.toList());
        } catch (IOException | RuntimeException e) {
            PeerLog.warn("KwGamePatcher", "cannot list " + root + ": " + e);
            return List.of();
        }
    }
}
