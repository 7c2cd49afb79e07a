package @BC_PEER_PACKAGE_JAVA@;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * The image picker on this machine: the "picked" image is the file PageSandbox "imagePicker" names. It is
 * copied to the requested path (a relative path lands in the data folder) and that path is reported;
 * "" is reported when the sandbox names no readable file or the copy fails. The size is not applied: the
 * sandbox picture is taken as it is. Reports go through MainThreadQueue.
 */
public final class KwGameImagePicker {
    private KwGameImagePicker() {}

    static native void onKwGameImagePickerResult(String path);

    public static void pickImageToFile(String path, int size) {
        String picked = PeerJson.string(PageSandbox.section("imagePicker"), "path", "");
        String result = "";
        Path source = picked.isEmpty() ? null : Paths.get(picked);
        Path target = path == null || path.isEmpty() ? null
                : path.startsWith("/") ? Paths.get(path).normalize()
                : PeerConfig.resolveInside(PeerConfig.dataDir(), path);
        if (source != null && target != null && Files.isRegularFile(source)) {
            try {
                byte[] data = Files.readAllBytes(source);
                if (PeerFiles.writeAtomically(target, data)) result = target.toString();
            } catch (IOException | RuntimeException e) {
                PeerLog.warn("KwGameImagePicker", "cannot copy " + source + ": " + e);
            }
        }
        String reported = result;
        MainThreadQueue.post(() -> onKwGameImagePickerResult(reported));
    }
}
