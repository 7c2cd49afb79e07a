package @BC_PEER_PACKAGE_JAVA@;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.HashSet;
import java.util.Set;

/**
 * Other applications on this machine. An application counts as installed when its package name or URL
 * scheme is listed in installed_apps.txt in the data folder (one per line) or in the comma-separated
 * property bubbleclimb.installedApps. Store pages open as web addresses.
 */
public final class KwGameAppLaunch {
    private KwGameAppLaunch() {}

    public static boolean isInstalled(String pkgName, String urlScheme) { return installed(pkgName, urlScheme) != null; }

    public static boolean runApp(String pkgName, String urlScheme) {
        String name = installed(pkgName, urlScheme);
        if (name == null) return false;
        Shell.record("runApp", name);
        return true;
    }

    public static boolean installApp(String market, String appId) {
        if (appId == null || appId.isEmpty()) return false;
        String page = "googlemarket".equals(market) ? "https://play.google.com/store/apps/details?id=" + appId
                                                    : "https://apps.apple.com/app/id" + appId;
        return Shell.open("installApp", page);
    }

    /** The installed one of the two names (package first), "" when neither is. */
    public static String getProperPkgName(String pkgName, String urlScheme) {
        String name = installed(pkgName, urlScheme);
        return name == null ? "" : name;
    }

    private static String installed(String pkgName, String urlScheme) {
        Set<String> apps = installedApps();
        if (pkgName != null && !pkgName.isEmpty() && apps.contains(pkgName)) return pkgName;
        if (urlScheme != null && !urlScheme.isEmpty() && apps.contains(urlScheme)) return urlScheme;
        return null;
    }

    private static Set<String> installedApps() {
        Set<String> apps = new HashSet<>();
        for (String s : System.getProperty("bubbleclimb.installedApps", "").split(",")) {
            if (!s.isBlank()) apps.add(s.trim());
        }
        Path file = PeerConfig.dataDir().resolve("installed_apps.txt");
        try {
            for (String s : Files.readAllLines(file, StandardCharsets.UTF_8)) {
                if (!s.isBlank()) apps.add(s.trim());
            }
        } catch (NoSuchFileException e) {
            // nothing listed
        } catch (IOException e) {
            PeerLog.warn("KwGameAppLaunch", "cannot read " + file + ": " + e);
        }
        return apps;
    }
}
