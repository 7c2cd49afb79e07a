#include "Classes/frame/DlgMessageBox.h"

#include "Classes/frame/Constants.h"
#include "Classes/frame/FrameAssert.h"
#include "Classes/frame/FrameTick.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Utils.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace {
constexpr const char* kTag = "DlgMessageBox";
}

DlgMessageBox* DlgMessageBox::create() {
    return eng::autoreleased(new DlgMessageBox());
}

DlgMessageBox* DlgMessageBox::createDialog(eng::Node* parent, const std::string& file, bool offset) {
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    // For a parent whose origin is the centre of the 640 x 960 screen, (-320, -480) brings the
    // adapter's origin back to the screen corner.
    if (offset)
        adapter->setPosition(-Constants::Define::ScreenWidth / 2.0f, -Constants::Define::ScreenHeight / 2.0f);
    return dynamic_cast<DlgMessageBox*>(adapter->showDialog(parent, file));
}

DlgMessageBox* DlgMessageBox::openOver(eng::Node* parent, const std::string& file) {
    if (!parent) return nullptr;
    // Checked before an adapter exists, so a missing file leaves nothing to clean up.
    if (!eng::FileUtils::instance().isFileExist(file)) {
        ENG_LOGE(kTag, "popup %s is not there; nothing opens", file.c_str());
        return nullptr;
    }
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    // The dimmed background covers the whole screen wherever the parent's origin lies (a popup opened
    // from a popup has the other popup's corner as its origin).
    adapter->setPosition(parent->convertToNodeSpace(eng::Vec2(0, 0)));
    auto* box = dynamic_cast<DlgMessageBox*>(adapter->showDialog(parent, file));
    if (!box) {
        ENG_LOGE(kTag, "popup %s does not read as a popup; nothing opens", file.c_str());
        // showDialog has added the adapter to the parent even without a popup; left there, it
        // would dim the screen and swallow touches with no button to close it.
        adapter->hideDialog();
    }
    return box;
}

void DlgMessageBox::onEnter() {
    frame_tick::playEffect(kOpenSound);
    DialogBase::onEnter();
    // Registering again takes a newer priority than the one from showDialog, which also puts the
    // background above the buttons that DialogBase::onEnter has just raised.
    if (adapter_) adapter_->registerTouch();
    // Above the popup's own background, which was just lifted.
    raiseButtons();
}

void DlgMessageBox::onExit() {
    DialogBase::onExit();
    // After hideDialog this does nothing; it matters when the popup leaves the stage another way,
    // for instance together with its parent.
    if (adapter_) adapter_->unregisterTouch();
}

void DlgMessageBox::onBackBtnClicked() {
    // There is no sender for a key, so animatePress skips the sender and animates just the sprite
    // member.
    onBtnClose(nullptr);
}

bool DlgMessageBox::onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) {
    if (target == this) {
        if (auto* button = dynamic_cast<eng::ControlButton*>(node)) {
            buttons_[name] = button;
            return true;
        }
        // Reached by a plain node too, which passes; only a null node is reported, and it still
        // goes on to the base class.
        GF_ASSERT(node != nullptr, name.c_str());
    }
    return DialogBase::onAssignMember(target, name, node);
}

std::function<void(eng::Ref*)> DlgMessageBox::onResolveControlSelector(const std::string& selectorName) {
    namespace L = layout_contract::message_box;
    // The lambdas call virtual methods, so a subclass changes a button's effect by overriding the
    // method, without resolving the name again. They hold a plain this and must not outlive the
    // popup.
    if (selectorName == L::onBtnOk) return [this](eng::Ref* sender) { onBtnOk(sender); };
    if (selectorName == L::onBtnClose) return [this](eng::Ref* sender) { onBtnClose(sender); };
    if (selectorName == L::onBtnTopClose) return [this](eng::Ref* sender) { onBtnTopClose(sender); };
    return DialogBase::onResolveControlSelector(selectorName);
}

void DlgMessageBox::animatePress(eng::Ref* sender, const char* spriteMember) {
    Utils::pulseButton(sender);
    if (eng::Node* sprite = getMemberNode(spriteMember)) Utils::pulseButton(sprite);
}

void DlgMessageBox::onBtnOk(eng::Ref* sender) {
    animatePress(sender, layout_contract::message_box::mSprOk);
    sendMessageToHandler(kResultOk);
}

void DlgMessageBox::onBtnClose(eng::Ref* sender) {
    animatePress(sender, layout_contract::message_box::mSprClose);
    sendMessageToHandler(kResultClose);
}

void DlgMessageBox::onBtnTopClose(eng::Ref* sender) {
    animatePress(sender, layout_contract::message_box::mSprTopClose);
    // Gives the same code as the close button, so the handler cannot tell the two apart.
    sendMessageToHandler(kResultClose);
}

void DlgMessageBox::sendMessageToHandler(int result) {
    // The handler may drop its own reference to this popup; keep it until the frame ends.
    retain();
    autorelease();
    // The handler runs while the popup is still shown. If it hides the popup itself, the
    // hideDialog below finds no main layer and returns.
    if (handler_) handler_(result);
    if (adapter_) adapter_->hideDialog();
}
