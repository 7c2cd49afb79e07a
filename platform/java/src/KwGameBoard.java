package @BC_PEER_PACKAGE_JAVA@;

import java.util.ArrayList;
import java.util.List;

/**
 * The bulletin board on this machine: showing a page records it in actions.jsonl ("boardPage" for
 * reading, "boardWrite" for writing, the target the JSON array of the arguments); hiding an open page
 * reports its close through MainThreadQueue.
 */
public final class KwGameBoard {
    private static boolean shown;

    private KwGameBoard() {}

    static native void onKwGameBoardViewClose();

    public static synchronized void showBoardPage(String a, String b, String c, String d, String e, String f) {
        show("boardWrite", a, b, c, d, e, f);
    }

    public static synchronized void showBoardPage(String a, String b, String c) { show("boardPage", a, b, c); }

    public static synchronized void hideBoardPage() {
        if (!shown) return;
        shown = false;
        MainThreadQueue.post(KwGameBoard::onKwGameBoardViewClose);
    }

    private static void show(String action, String... texts) {
        List<Object> record = new ArrayList<>();
        for (String t : texts) record.add(t == null ? "" : t);
        Shell.record(action, PeerJson.write(record));
        shown = true;
    }
}
