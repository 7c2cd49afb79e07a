package @BC_PEER_PACKAGE_JAVA@;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The platform message box on this machine. The host draws it: showMsgBox and showMsgInputBox post the
 * request (tag, title, message, the buttons added since reset, whether it takes a text) to
 * MainThreadQueue, where the native side hands it to the host. The box stays open until answer(tag,
 * button, text) is called once for it; the answer then reaches the native side on the main thread.
 */
public final class KwGameMsgBox {
    private static final List<String> BUTTONS = new ArrayList<>();
    private static final Map<Integer, Boolean> OPEN = new LinkedHashMap<>();  // tag: takes a text

    private KwGameMsgBox() {}

    static native void onKwGameMsgBoxResult(int tag, int button);

    static native void onKwGameMsgInputBoxResult(int tag, int button, String text);

    static native void onKwGameMsgBoxRequest(int tag, String title, String message, String[] buttons, boolean input);

    public static synchronized void reset() { BUTTONS.clear(); }

    public static synchronized void addBtn(String label) { BUTTONS.add(label == null ? "" : label); }

    public static void showMsgBox(String title, String message, int tag) { open(title, message, tag, false); }

    public static void showMsgInputBox(String title, String message, int tag) { open(title, message, tag, true); }

    /** Answers the open box `tag`; false when none with that tag is open. */
    public static synchronized boolean answer(int tag, int button, String text) {
        Boolean input = OPEN.remove(tag);
        if (input == null) return false;
        String typed = text == null ? "" : text;
        if (input) {
            MainThreadQueue.post(() -> onKwGameMsgInputBoxResult(tag, button, typed));
        } else {
            MainThreadQueue.post(() -> onKwGameMsgBoxResult(tag, button));
        }
        return true;
    }

    /** The tags of the open boxes, oldest first. */
    public static synchronized int[] openTags() {
        return OPEN.keySet().stream().mapToInt(Integer::intValue).toArray();
    }

    private static synchronized void open(String title, String message, int tag, boolean input) {
        OPEN.remove(tag);
        OPEN.put(tag, input);
        String[] buttons = BUTTONS.toArray(new String[0]);
        String t = title == null ? "" : title, m = message == null ? "" : message;
        MainThreadQueue.post(() -> onKwGameMsgBoxRequest(tag, t, m, buttons, input));
    }
}
