package @BC_PEER_PACKAGE_JAVA@;

import java.net.http.HttpClient;
import java.time.Duration;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.ThreadFactory;
import java.util.concurrent.atomic.AtomicInteger;

/** The peers' worker threads (daemons: they never hold the VM open) and their shared HTTP client. */
final class PeerThreads {
    private PeerThreads() {}

    static ThreadFactory daemons(String name) {
        AtomicInteger n = new AtomicInteger();
        return r -> {
            Thread t = new Thread(r, name + "-" + n.incrementAndGet());
            t.setDaemon(true);
            return t;
        };
    }

    static ExecutorService single(String name) { return Executors.newSingleThreadExecutor(daemons(name)); }

    private static final class Http {
        static final HttpClient CLIENT = HttpClient.newBuilder()
                .connectTimeout(Duration.ofSeconds(10))
                .followRedirects(HttpClient.Redirect.NORMAL)
                .executor(Executors.newCachedThreadPool(daemons("peer-http")))
                .build();
    }

    static HttpClient http() { return Http.CLIENT; }
}
