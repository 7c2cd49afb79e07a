/*
 * Shows message boxes with a variable number of buttons and reports which one was pressed. A show
 * call stores the handler, resets the peer's box, adds the labels one at a time and only then asks
 * the peer to show it. Results come back through native methods to the shared instance and the
 * handler. The desktop peer can also ask for a box to be drawn here; that request is copied into a
 * native structure and given to the system box host.
 */
#include "bridge/KwGameMsgBox.h"

#include <cstdarg>
#include <vector>

#include "bridge/PeerCall.h"
#include "bridge/PeerNatives.h"
#include "bridge/SystemMsgBoxHost.h"

namespace {

const char* const kTag = "KwGameMsgBox";
const char* const kClass = "KwGameMsgBox";
// Title, message and tag; shared by the plain and the input box, which differ only in the peer
// method called.
constexpr const char* kShowSignature = "(Ljava/lang/String;Ljava/lang/String;I)V";

// Resets the peer's box and adds `first` and the labels that follow it, up to the first null.
void addButtons(const char* first, va_list labels) {
    // Labels gather in the peer from call to call, so without this reset those of an earlier box
    // could show up again.
    KwGMBReset();
    // The caller's list must end with a null pointer, as nothing else stops the loop; a plain 0 is
    // an int and does not serve as one. With "Yes", "No", nullptr two labels are added, in that
    // order. If the first label is null, no further argument is read and the box gets no buttons.
    for (const char* label = first; label; label = va_arg(labels, const char*)) KwGMBAddBtn(label);
}

}  // namespace

KwGameMsgBox* KwGameMsgBox::sharedInstance() {
    static KwGameMsgBox* instance = new KwGameMsgBox();
    return instance;
}

void KwGameMsgBox::show(KwGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
                        const char* button, ...) {
    // One slot serves both kinds of box, so the newest call's handler also receives the result of
    // a box still open. The tag, returned with the result, tells the boxes apart.
    handler_ = handler;
    va_list labels;
    // Starts after button, the last named parameter, which is why that first label is passed
    // separately. A variadic function cannot hand its "..." to another one, so the helper takes a
    // va_list.
    va_start(labels, button);
    addButtons(button, labels);
    // Belongs in the function that called va_start. The helper has already read from the list, so
    // it may only be ended here, not read again.
    va_end(labels);
    // Comes last because the labels must be in the peer before the box is shown. For tag 7 with
    // "Yes" and "No" the peer sees reset, addBtn twice, then showMsgBox with 7.
    KwGMBShow(title, message, tag);
}

void KwGameMsgBox::showInputBox(KwGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
                                const char* button, ...) {
    handler_ = handler;
    va_list labels;
    va_start(labels, button);
    addButtons(button, labels);
    va_end(labels);
    KwGMBShowInput(title, message, tag);
}

void KwGameMsgBox::onKwGameMsgBoxResult(int tag, int button) {
    if (handler_) handler_->onKwGameMsgBoxResult(tag, button);
}

void KwGameMsgBox::onKwGameMsgInputBoxResult(int tag, int button, const std::string& text) {
    if (handler_) handler_->onKwGameMsgInputBoxResult(tag, button, text);
}

// C-linkage operations ------------------------------------------------------------------------------------

void KwGMBReset() {
    bridge::callPeerVoid(kTag, kClass, "reset", "()V");
}

void KwGMBAddBtn(const char* label) {
    bridge::callPeerVoid(kTag, kClass, "addBtn", "(Ljava/lang/String;)V", label);
}

void KwGMBShow(const char* title, const char* message, int tag) {
    bridge::callPeerVoid(kTag, kClass, "showMsgBox", kShowSignature, title, message, int32_t{tag});
}

void KwGMBShowInput(const char* title, const char* message, int tag) {
    bridge::callPeerVoid(kTag, kClass, "showMsgInputBox", kShowSignature, title, message, int32_t{tag});
}

// Native methods of the peer class --------------------------------------------------------------------------

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameMsgBox, onKwGameMsgBoxResult)(JNIEnv*, jclass, jint tag,
                                                                                   jint button) {
    KwGameMsgBox::sharedInstance()->onKwGameMsgBoxResult(tag, button);
}

BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameMsgBox, onKwGameMsgInputBoxResult)(JNIEnv* env, jclass,
                                                                                        jint tag, jint button,
                                                                                        jstring text) {
    // The converted text is a temporary that lives until the whole forward has returned, so the
    // reference passed along stays valid throughout.
    KwGameMsgBox::sharedInstance()->onKwGameMsgInputBoxResult(tag, button, bridge::toStdString(env, text));
}

// The desktop peer's request to draw a box, posted to the main thread.
BRIDGE_JNI_EXPORT void JNICALL BRIDGE_JNI_NAME(KwGameMsgBox,
                                               onKwGameMsgBoxRequest)(JNIEnv* env, jclass, jint tag,
                                                                      jstring title, jstring message,
                                                                      jobjectArray buttons, jboolean input) {
    bridge::SystemMsgBoxRequest request;
    request.tag = tag;
    request.title = bridge::toStdString(env, title);
    request.message = bridge::toStdString(env, message);
    request.input = input == JNI_TRUE;
    // A null array counts as no buttons; GetArrayLength must not be given null.
    jsize count = buttons ? env->GetArrayLength(buttons) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto label = static_cast<jstring>(env->GetObjectArrayElement(buttons, i));
        // A pending Java exception has to be cleared before other JNI work such as converting the
        // label. The loop then stops, and the box is still presented with the labels read so far.
        if (env->ExceptionCheck()) {
            bridge::clearPendingException(env, kTag, "onKwGameMsgBoxRequest");
            break;
        }
        // Adds one entry for each element read, a null one included, so positions here match those
        // in the Java array.
        request.buttons.push_back(bridge::toStdString(env, label));
        // Local references otherwise last until this native method returns, so each is released at
        // once to keep a long array from piling them up.
        if (label) env->DeleteLocalRef(label);
    }
    bridge::presentSystemMsgBox(request);
}

namespace bridge {

PeerNatives kwGameMsgBoxNatives() {
    // In the last signature "[Ljava/lang/String;" is the array of labels and Z the input flag. The
    // entry count is taken from the array's size, so a new native method needs only its own entry.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onKwGameMsgBoxResult"), const_cast<char*>("(II)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameMsgBox, onKwGameMsgBoxResult))},
        {const_cast<char*>("onKwGameMsgInputBoxResult"), const_cast<char*>("(IILjava/lang/String;)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameMsgBox, onKwGameMsgInputBoxResult))},
        {const_cast<char*>("onKwGameMsgBoxRequest"),
         const_cast<char*>("(ILjava/lang/String;Ljava/lang/String;[Ljava/lang/String;Z)V"),
         reinterpret_cast<void*>(&BRIDGE_JNI_NAME(KwGameMsgBox, onKwGameMsgBoxRequest))},
    };
    return {kClass, methods, sizeof methods / sizeof methods[0]};
}

}  // namespace bridge
