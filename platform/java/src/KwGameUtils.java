package @BC_PEER_PACKAGE_JAVA@;

import java.io.File;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.net.URLEncoder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.time.Instant;
import java.time.LocalDateTime;
import java.time.ZoneId;
import java.time.format.DateTimeFormatter;
import java.time.format.DateTimeParseException;
import java.util.Enumeration;

/**
 * Time strings and facts about this machine. Time strings are local time as 14 digits, yyyyMMddHHmmss;
 * inputs may also have 12 digits (seconds 00). Bad input answers "" or 0, never an exception.
 */
public final class KwGameUtils {
    private static final DateTimeFormatter STAMP = DateTimeFormatter.ofPattern("yyyyMMddHHmmss");

    /** getNetworkState answers: no usable network interface, or at least one that is up. */
    static final int NETWORK_NONE = 0;
    static final int NETWORK_CONNECTED = 1;

    private KwGameUtils() {}

    public static String getLocalTimeWithDelta(int seconds) {
        return LocalDateTime.now().plusSeconds(seconds).format(STAMP);
    }

    public static String getTimeWithDelta(String time, int seconds) {
        LocalDateTime t = parse(time);
        return t == null ? "" : t.plusSeconds(seconds).format(STAMP);
    }

    public static String convertTimeFrom1970Time(double seconds) {
        if (Double.isNaN(seconds) || Double.isInfinite(seconds) || Math.abs(seconds) > 1e14) return "";
        Instant instant = Instant.ofEpochMilli(Math.round(seconds * 1000.0));
        return LocalDateTime.ofInstant(instant, ZoneId.systemDefault()).format(STAMP);
    }

    /** Seconds from `from` to `to` (negative when `to` is earlier); 0 when either does not parse. */
    public static int getElapsedTimeInSec(String from, String to) {
        LocalDateTime a = parse(from);
        LocalDateTime b = parse(to);
        if (a == null || b == null) return 0;
        long s = Duration.between(a, b).getSeconds();
        return (int) Math.max(Integer.MIN_VALUE, Math.min(Integer.MAX_VALUE, s));
    }

    public static double timeFrom1970() { return System.currentTimeMillis() / 1000.0; }

    /** Bytes free for the application in the data folder (or the nearest folder above it that exists). */
    public static long getFreeSpace() {
        Path p = PeerConfig.dataDir();
        while (p != null && !Files.exists(p)) p = p.getParent();
        File f = p == null ? new File("/") : p.toFile();
        return f.getUsableSpace();
    }

    /** Whether `bytes` (unsigned) fit into the free space. */
    public static boolean checkFreeSpace(long bytes) { return Long.compareUnsigned(bytes, getFreeSpace()) <= 0; }

    public static int getNetworkState() {
        try {
            Enumeration<NetworkInterface> all = NetworkInterface.getNetworkInterfaces();
            while (all != null && all.hasMoreElements()) {
                NetworkInterface n = all.nextElement();
                if (n.isUp() && !n.isLoopback()) return NETWORK_CONNECTED;
            }
        } catch (SocketException e) {
            PeerLog.warn("KwGameUtils", "cannot list network interfaces: " + e);
        }
        return NETWORK_NONE;
    }

    public static void terminateApp() { Shell.requestExit(); }

    public static String getAppVersion() { return System.getProperty("bubbleclimb.appVersion", BuildConfig.APP_VERSION); }

    /** Opens the mail composer with a mailto: address. `useHtml` is recorded with it. */
    public static boolean sendCSEmail(String to, String subject, String body, boolean useHtml) {
        String mailto = "mailto:" + encode(to) + "?subject=" + encode(subject) + "&body=" + encode(body)
                + (useHtml ? "&html=1" : "");
        return Shell.open("sendCSEmail", mailto);
    }

    public static String getDevice() {
        return System.getProperty("bubbleclimb.device", "Desktop " + System.getProperty("os.name", "")
                + " " + System.getProperty("os.arch", ""));
    }

    /** The kernel version, which begins with its major number ("6.1.0-18-amd64"). */
    public static String getOSVersion() { return System.getProperty("os.version", ""); }

    public static void openWebPage(String url) { Shell.open("openWebPage", url == null ? "" : url); }

    static LocalDateTime parse(String time) {
        if (time == null) return null;
        String t = time.length() == 12 ? time + "00" : time;
        if (t.length() != 14 || !t.chars().allMatch(c -> c >= '0' && c <= '9')) return null;
        try {
            return LocalDateTime.parse(t, STAMP);
        } catch (DateTimeParseException e) {
            return null;
        }
    }

    private static String encode(String s) {
        return URLEncoder.encode(s == null ? "" : s, StandardCharsets.UTF_8).replace("+", "%20");
    }
}
