package @BC_PEER_PACKAGE_JAVA@;

/**
 * A broken peer for the bridge tests: getProperPkgName is missing, isInstalled and installApp throw,
 * runApp works.
 */
public final class KwGameAppLaunch {
    private KwGameAppLaunch() {}

    public static boolean isInstalled(String pkgName, String urlScheme) {
        throw new IllegalStateException("isInstalled broke on purpose for " + pkgName);
    }

    public static boolean runApp(String pkgName, String urlScheme) { return true; }

    public static boolean installApp(String market, String appId) {
        throw new UnsupportedOperationException("installApp broke on purpose");
    }
}
