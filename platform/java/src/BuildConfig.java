package @BC_PEER_PACKAGE_JAVA@;

/** Values fixed when the peers are built. */
final class BuildConfig {
    /** The version name the peers report when no -Dbubbleclimb.appVersion is given. */
    static final String APP_VERSION = "@BC_APP_VERSION@";

    private BuildConfig() {}
}
