/*
 * Starts an image pick in the Java peer and carries the result back. The pick stores its handler
 * and goes out through the C-linkage function; the result enters through the JNI function, which
 * passes it to the shared instance and so to the stored handler. There is one handler slot, so a
 * handler must stay alive until its answer has come or another pick has replaced it.
 */
#include "bridge/KwGameImagePicker.h"

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"

namespace {

const char* const kTag = "KwGameImagePicker";
const char* const kClass = "KwGameImagePicker";

}  // namespace

KwGameImagePicker* KwGameImagePicker::sharedInstance() {
    static KwGameImagePicker* instance = new KwGameImagePicker();
    return instance;
}

void KwGameImagePicker::pickImageToFile(KwGameImagePickerHandler* handler, const std::string& path,
                                        int size) {
    // Stored before the peer is called, so that a result arriving during the call already finds
    // its handler.
    handler_ = handler;
    KwGIPickImageToFile(path.c_str(), size);
}

void KwGameImagePicker::onKwGameImagePickerResult(const char* path) {
    if (handler_) handler_->onKwGameImagePickerResult(path);
}

void KwGIPickImageToFile(const char* path, int size) {
    bridge::callPeerVoid(kTag, kClass, "pickImageToFile", "(Ljava/lang/String;I)V", path, int32_t{size});
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameImagePicker,
                                               onKwGameImagePickerResult)(JNIEnv* env, jclass, jstring path) {
    // Holds the characters until the forward below has returned; after that the path pointer is no
    // longer valid.
    bridge::JavaText text(env, path);
    KwGameImagePicker::sharedInstance()->onKwGameImagePickerResult(text.c_str());
}

namespace bridge {

PeerNatives kwGameImagePickerNatives() {
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onKwGameImagePickerResult"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameImagePicker, onKwGameImagePickerResult))},
    };
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge
