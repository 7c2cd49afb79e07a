package @BC_PEER_PACKAGE_JAVA@;

import java.io.InputStream;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.KeyStore;
import java.security.cert.Certificate;
import java.security.cert.CertificateFactory;
import java.time.Duration;
import java.util.LinkedHashMap;
import java.util.Map;
import javax.net.ssl.SSLContext;
import javax.net.ssl.TrustManagerFactory;

/**
 * The sandbox store's signer, behind the wire: the receipt of a sandbox purchase is signed by a process
 * the game server trusts (the dev server's POST /sandbox/receipt), so the game holds no store key.
 *
 * The provider's address is the system property bubbleclimb.storeProvider ("https://host:port"), and the
 * certificate to trust it by bubbleclimb.storeProviderCa (a PEM file; the system's trust when empty).
 * receipt() blocks for the exchange (a few milliseconds on this machine, at most 5 seconds) and answers
 * null when there is no provider, it refused, or it could not be reached.
 */
final class SandboxStoreProvider {
    private static final String TAG = "SandboxStoreProvider";
    private static final Duration TIMEOUT = Duration.ofSeconds(5);

    private SandboxStoreProvider() {}

    /** {"orderId", "receipt", "signature"} of a new order of `productId`, or null. */
    static Map<String, Object> receipt(String productId) {
        String base = System.getProperty("bubbleclimb.storeProvider", "");
        if (base.isEmpty()) {
            PeerLog.warn(TAG, "no store provider is set (bubbleclimb.storeProvider): nothing can be bought");
            return null;
        }
        Map<String, Object> asked = new LinkedHashMap<>();
        asked.put("productId", productId);
        try {
            HttpRequest request = HttpRequest.newBuilder(URI.create(base + "/sandbox/receipt"))
                    .timeout(TIMEOUT)
                    .header("Content-Type", "application/json")
                    .POST(HttpRequest.BodyPublishers.ofString(PeerJson.write(asked), StandardCharsets.UTF_8))
                    .build();
            HttpResponse<String> response = client().send(request, HttpResponse.BodyHandlers.ofString());
            if (response.statusCode() != 200) {
                PeerLog.warn(TAG, "the store provider refused " + productId + " (" + response.statusCode() + ")");
                return null;
            }
            Map<String, Object> answer = PeerJson.object(PeerJson.parse(response.body()));
            Map<String, Object> out = new LinkedHashMap<>();
            for (String key : new String[] {"orderId", "receipt", "signature"}) {
                String value = PeerJson.string(answer, key, "");
                if (value.isEmpty()) return null;
                out.put(key, value);
            }
            return out;
        } catch (Exception e) {
            PeerLog.warn(TAG, "cannot reach the store provider at " + base + ": " + e);
            if (e instanceof InterruptedException) Thread.currentThread().interrupt();
            return null;
        }
    }

    private static HttpClient client() throws Exception {
        HttpClient.Builder builder = HttpClient.newBuilder().connectTimeout(TIMEOUT);
        String ca = System.getProperty("bubbleclimb.storeProviderCa", "");
        if (!ca.isEmpty()) builder.sslContext(trusting(Paths.get(ca)));
        return builder.build();
    }

    private static SSLContext trusting(Path pem) throws Exception {
        KeyStore store = KeyStore.getInstance(KeyStore.getDefaultType());
        store.load(null, null);
        try (InputStream in = Files.newInputStream(pem)) {
            int i = 0;
            for (Certificate c : CertificateFactory.getInstance("X.509").generateCertificates(in)) {
                store.setCertificateEntry("ca" + i++, c);
            }
        }
        TrustManagerFactory trust = TrustManagerFactory.getInstance(TrustManagerFactory.getDefaultAlgorithm());
        trust.init(store);
        SSLContext context = SSLContext.getInstance("TLS");
        context.init(null, trust.getTrustManagers(), null);
        return context;
    }
}
