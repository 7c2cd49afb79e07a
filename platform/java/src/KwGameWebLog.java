package @BC_PEER_PACKAGE_JAVA@;

import java.time.OffsetDateTime;
import java.util.ArrayList;
import java.util.List;

/**
 * The analytics log: the pairs of an event are collected until sendLog, which appends the event as one
 * JSON line to weblog.jsonl in the data folder: {"time": ..., "event": name, "fields": {key: value, ...}}
 * with the fields in the order they were added.
 */
public final class KwGameWebLog {
    private static final List<String[]> PAIRS = new ArrayList<>();

    private KwGameWebLog() {}

    public static synchronized void addLogArgs(String key, String value) {
        PAIRS.add(new String[] {key == null ? "" : key, value == null ? "" : value});
    }

    public static synchronized void sendLog(String event) {
        StringBuilder line = new StringBuilder();
        line.append("{\"time\":").append(PeerFiles.quote(OffsetDateTime.now().toString()));
        line.append(",\"event\":").append(PeerFiles.quote(event)).append(",\"fields\":{");
        for (int i = 0; i < PAIRS.size(); ++i) {
            if (i > 0) line.append(',');
            line.append(PeerFiles.quote(PAIRS.get(i)[0])).append(':').append(PeerFiles.quote(PAIRS.get(i)[1]));
        }
        line.append("}}");
        PAIRS.clear();
        PeerFiles.appendLine(PeerConfig.dataDir().resolve("weblog.jsonl"), line.toString());
    }
}
