package @BC_PEER_PACKAGE_JAVA@;

import java.util.ArrayList;
import java.util.List;

/**
 * Sharing through the messenger on this machine: app links and story posts are recorded in actions.jsonl
 * (action "kakaoLink", "kakaoLinkWithMsgBox" or "kakaoStory", the target a JSON text of the arguments and
 * the metadata added before). Installed flags and the launch data come from the sandbox of KakaoSandbox.
 */
public final class KwGameKakaoLink {
    private static final List<Object> META = new ArrayList<>();
    private static final List<Object> STORY = new ArrayList<>();
    private static boolean launchDataCleared;

    private KwGameKakaoLink() {}

    public static synchronized void clearMetaDatas() { META.clear(); }

    public static synchronized void addMetaData(String a, String b, String c, String d) {
        META.add(list(a, b, c, d));
    }

    public static synchronized void openAppLink(String a, String b, String c, String d) {
        List<Object> record = list(a, b, c, d);
        record.add(new ArrayList<>(META));
        Shell.record("kakaoLink", PeerJson.write(record));
    }

    public static synchronized void openAppLinkWithMsgBox(String a, String b, String c, String d, String title,
                                                          String message, String ok, String cancel) {
        List<Object> record = list(a, b, c, d);
        record.add(new ArrayList<>(META));
        record.add(list(title, message, ok, cancel));
        Shell.record("kakaoLinkWithMsgBox", PeerJson.write(record));
    }

    public static boolean getIsInstalled() { return PeerJson.bool(KakaoSandbox.kakao(), "talkInstalled", true); }

    public static synchronized String getAppLaunchData() {
        return launchDataCleared ? "" : PeerJson.string(KakaoSandbox.kakao(), "appLaunchData", "");
    }

    public static synchronized void clearAppLaunchData() { launchDataCleared = true; }

    public static boolean getIsStoryInstalled() {
        return PeerJson.bool(KakaoSandbox.kakao(), "storyInstalled", true);
    }

    public static synchronized void setStoryUrlInfo(String a, String b, String c, String d) {
        STORY.clear();
        STORY.addAll(list(a, b, c, d));
    }

    public static synchronized void openStoryLink(String a, String b) {
        List<Object> record = list(a, b);
        record.add(new ArrayList<>(STORY));
        Shell.record("kakaoStory", PeerJson.write(record));
    }

    private static List<Object> list(String... texts) {
        List<Object> out = new ArrayList<>();
        for (String t : texts) out.add(t == null ? "" : t);
        return out;
    }
}
