package @BC_PEER_PACKAGE_JAVA@;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.URI;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.time.Duration;
import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * Downloads into the cache folder. A URL's file is named by the SHA-1 of the URL (plus the URL's own
 * extension when it has a plain one), or by the name given to download(), which must stay inside the
 * cache folder. A transfer writes a temp file and renames it when complete, so a failed or cancelled
 * download leaves nothing under the final name.
 *
 * Reports (onKwGameContentProxyDownloadState: url, bytes done, bytes total or 0 when unknown, state)
 * go through MainThreadQueue: RUNNING while bytes arrive, then DOWNLOADED, CACHED (the file was already
 * there) or FAILED. A cancelled download reports nothing more.
 */
public final class KwGameContentProxy {
    static final int RUNNING = 1;
    static final int DOWNLOADED = 2;
    static final int CACHED = 3;
    static final int FAILED = 4;

    /** Bytes between two RUNNING reports. */
    private static final long REPORT_STEP = 64 * 1024;

    private static final ExecutorService WORKERS = Executors.newFixedThreadPool(2, PeerThreads.daemons("KwGameContentProxy"));

    private static final class Transfer {
        final String url;
        final Path target;
        volatile long done;
        volatile long total;
        volatile boolean cancelled;

        Transfer(String url, Path target) {
            this.url = url;
            this.target = target;
        }
    }

    private static final Map<String, Transfer> RUNNING_TRANSFERS = new HashMap<>();
    /** Files of URLs downloaded under a name of the caller's (else the file is found by the URL's hash). */
    private static final Map<String, Path> NAMED = new HashMap<>();
    /** Sizes of the last finished transfer of each URL. */
    private static final Map<String, long[]> SIZES = new HashMap<>();

    private KwGameContentProxy() {}

    static native void onKwGameContentProxyDownloadState(String url, long done, long total, int state);

    /**
     * Starts fetching `url` into the cache (under `path` when it is not empty); with `force` a cached
     * file is fetched again. False when the URL or the name is refused.
     */
    public static boolean download(String url, String path, boolean force) {
        URI uri = parseUrl(url);
        if (uri == null) return false;
        Path target = (path == null || path.isEmpty()) ? hashedFile(url)
                                                       : PeerConfig.resolveInside(PeerConfig.cacheDir(), path);
        if (target == null) {
            PeerLog.warn("KwGameContentProxy", "refused file name '" + path + "' for " + url);
            return false;
        }
        Transfer transfer;
        synchronized (KwGameContentProxy.class) {
            if (path != null && !path.isEmpty()) NAMED.put(url, target);
            if (RUNNING_TRANSFERS.containsKey(url)) return true;
            if (!force && Files.isRegularFile(target)) {
                long size = fileSize(target);
                SIZES.put(url, new long[] {size, size});
                MainThreadQueue.post(() -> onKwGameContentProxyDownloadState(url, size, size, CACHED));
                return true;
            }
            transfer = new Transfer(url, target);
            RUNNING_TRANSFERS.put(url, transfer);
        }
        WORKERS.submit(() -> run(transfer, uri));
        return true;
    }

    public static boolean cancelDownload(String url) {
        synchronized (KwGameContentProxy.class) {
            Transfer t = RUNNING_TRANSFERS.remove(url);
            if (t == null) return false;
            t.cancelled = true;
            return true;
        }
    }

    public static boolean cancelAllDownloads() {
        synchronized (KwGameContentProxy.class) {
            for (Transfer t : RUNNING_TRANSFERS.values()) t.cancelled = true;
            RUNNING_TRANSFERS.clear();
        }
        return true;
    }

    /** Deletes the cached file of `url`; true when there was one. */
    public static boolean deleteFile(String url) {
        Path file = fileOf(url);
        try {
            return file != null && Files.deleteIfExists(file);
        } catch (IOException e) {
            return false;
        }
    }

    /** The full path of the downloaded file of `url`; "" when there is none. */
    public static String getFilePathFromUrl(String url) {
        Path file = fileOf(url);
        return file != null && Files.isRegularFile(file) ? file.toString() : "";
    }

    /** Bytes in all of `url`'s content: as announced by a running transfer, else of the cached file. */
    public static int getContentSize(String url) { return clamp(sizes(url)[1]); }

    /** Bytes of `url` received so far (all of them once it is cached). */
    public static int getDonwloadedSize(String url) { return clamp(sizes(url)[0]); }

    private static void run(Transfer t, URI uri) {
        Path temp = PeerFiles.tempFor(t.target);
        int state = FAILED;
        try {
            Files.createDirectories(t.target.getParent());
            HttpRequest request = HttpRequest.newBuilder(uri).timeout(Duration.ofSeconds(60)).GET().build();
            HttpResponse<InputStream> response = PeerThreads.http().send(request, HttpResponse.BodyHandlers.ofInputStream());
            try (InputStream in = response.body()) {
                if (response.statusCode() != 200) throw new IOException("HTTP status " + response.statusCode());
                t.total = Math.max(0, response.headers().firstValueAsLong("content-length").orElse(0));
                MainThreadQueue.post(() -> report(t, RUNNING));
                try (OutputStream out = Files.newOutputStream(temp, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE)) {
                    byte[] buf = new byte[16384];
                    long lastReport = 0;
                    for (int n; (n = in.read(buf)) > 0;) {
                        if (t.cancelled) throw new IOException("cancelled");
                        out.write(buf, 0, n);
                        t.done += n;
                        if (t.done - lastReport >= REPORT_STEP) {
                            lastReport = t.done;
                            long d = t.done;
                            MainThreadQueue.post(() -> onKwGameContentProxyDownloadState(t.url, d, t.total, RUNNING));
                        }
                    }
                }
            }
            if (t.total > 0 && t.done != t.total) throw new IOException("short body: " + t.done + " of " + t.total);
            if (t.cancelled) throw new IOException("cancelled");
            PeerFiles.replace(temp, t.target);
            state = DOWNLOADED;
        } catch (IOException | RuntimeException e) {
            if (!t.cancelled) PeerLog.warn("KwGameContentProxy", "download of " + t.url + " failed: " + e);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } finally {
            try {
                Files.deleteIfExists(temp);
            } catch (IOException ignored) {
                // a stray temp file never shadows a final name
            }
        }
        boolean reportIt;
        synchronized (KwGameContentProxy.class) {
            reportIt = !t.cancelled;
            if (RUNNING_TRANSFERS.get(t.url) == t) RUNNING_TRANSFERS.remove(t.url);
            if (state == DOWNLOADED) SIZES.put(t.url, new long[] {t.done, t.total > 0 ? t.total : t.done});
        }
        if (reportIt) {
            int finalState = state;
            MainThreadQueue.post(() -> report(t, finalState));
        }
    }

    private static void report(Transfer t, int state) {
        onKwGameContentProxyDownloadState(t.url, t.done, t.total, state);
    }

    private static synchronized long[] sizes(String url) {
        Transfer t = RUNNING_TRANSFERS.get(url);
        if (t != null) return new long[] {t.done, t.total};
        Path file = fileOf(url);
        if (file != null && Files.isRegularFile(file)) {
            long size = fileSize(file);
            return new long[] {size, size};
        }
        long[] known = SIZES.get(url);
        return known != null ? known : new long[] {0, 0};
    }

    private static synchronized Path fileOf(String url) {
        if (parseUrl(url) == null) return null;
        Path named = NAMED.get(url);
        return named != null ? named : hashedFile(url);
    }

    private static URI parseUrl(String url) {
        if (url == null || url.isEmpty()) return null;
        try {
            URI uri = new URI(url);
            String scheme = uri.getScheme();
            if (scheme == null || !(scheme.equalsIgnoreCase("http") || scheme.equalsIgnoreCase("https"))) return null;
            if (uri.getHost() == null) return null;
            return uri;
        } catch (Exception e) {
            return null;
        }
    }

    /** The cache file of a URL: its SHA-1 in hex, with the URL's extension when that is 1-5 letters or digits. */
    private static Path hashedFile(String url) {
        String name = sha1(url);
        if (name == null) return null;
        String ext = "";
        try {
            String p = new URI(url).getPath();
            if (p != null) {
                String last = p.substring(p.lastIndexOf('/') + 1);
                int dot = last.lastIndexOf('.');
                if (dot >= 0 && last.substring(dot + 1).matches("[A-Za-z0-9]{1,5}")) ext = last.substring(dot);
            }
        } catch (Exception e) {
            ext = "";
        }
        return PeerConfig.resolveInside(PeerConfig.cacheDir(), name + ext.toLowerCase());
    }

    private static String sha1(String s) {
        try {
            StringBuilder hex = new StringBuilder();
            for (byte b : MessageDigest.getInstance("SHA-1").digest(s.getBytes(StandardCharsets.UTF_8))) {
                hex.append(String.format("%02x", b));
            }
            return hex.toString();
        } catch (NoSuchAlgorithmException e) {
            return null;
        }
    }

    private static long fileSize(Path p) {
        try {
            return Files.size(p);
        } catch (IOException e) {
            return 0;
        }
    }

    private static int clamp(long n) { return (int) Math.max(0, Math.min(Integer.MAX_VALUE, n)); }
}
