package @BC_PEER_PACKAGE_JAVA@;

import java.util.Map;

/**
 * How the platform's pages answer on this machine, read from page_sandbox.json in the data folder on
 * every use:
 *   {"coupon": {"ok": true, "message": "registered"},
 *    "imagePicker": {"path": "/absolute/picture.png"}}
 * Without the file a coupon registers with the message "registered" and the image picker picks nothing.
 */
final class PageSandbox {
    private PageSandbox() {}

    static Map<String, Object> section(String name) {
        return PeerJson.object(PeerJson.object(PeerJson.readFile(PeerConfig.dataDir().resolve("page_sandbox.json")))
                .get(name));
    }
}
