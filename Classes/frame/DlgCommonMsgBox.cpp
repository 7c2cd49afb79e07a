/*
 * Builds the common message box on the running layer and reports its answer to a handler node.
 * createDialog loads the fixed layout, then sets the type, tag, text and handler on the finished
 * box. A button press reaches the override here first, which tells the handler, and then the base
 * class, which animates the press and closes the box.
 */
#include "Classes/frame/DlgCommonMsgBox.h"

#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/LayoutContracts.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

void setButtonImage(eng::ControlButton* button, const char* frameName) {
    // Both states get the same picture, but through a sprite of their own.
    for (auto state : {eng::ControlButton::State::Normal, eng::ControlButton::State::Highlighted}) {
        eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
        button->setBackgroundSpriteForState(eng::Scale9Sprite::createWithSpriteFrame(frame), state);
    }
}

}  // namespace

DlgCommonMsgBox* DlgCommonMsgBox::create() {
    return eng::autoreleased(new DlgCommonMsgBox());
}

DlgCommonMsgBox* DlgCommonMsgBox::createDialog(eng::Node* handlerNode, int tag, const std::string& text,
                                               int boxType) {
    namespace L = layout_contract::common_msgbox;
    BaseLayer* running = BaseLayer::getRunningLayer();
    if (!running) return nullptr;
    DialogBaseAdapter* adapter = DialogBaseAdapter::create();
    auto* box = dynamic_cast<DlgCommonMsgBox*>(adapter->showDialog(running, L::file));
    if (!box) return nullptr;
    box->setMsgBoxType(boxType);
    box->tag_ = tag;
    if (auto* label = memberAs<eng::Label>(box->members_, L::mLblTxt, __FILE__, __LINE__))
        label->setString(text);
    // With a tag of 0 or less, or a node of another kind, msgBoxHandler_ stays null and the box
    // closes without telling a node.
    if (tag > 0)
        if (auto* handler = dynamic_cast<KwGameMsgBoxHandler*>(handlerNode)) box->msgBoxHandler_ = handler;
    return box;
}

void DlgCommonMsgBox::setMsgBoxType(int type) {
    namespace L = layout_contract::common_msgbox;
    boxType_ = type;
    eng::ControlButton* ok = getButton(L::mBtnOk);
    eng::ControlButton* close = getButton(L::mBtnClose);
    // The type is already stored at this point; only the new look is left out when the layout
    // lacks one of the two buttons.
    if (!ok || !close) return;
    switch (type) {
        case kOkOnly:
            // The other cases do not undo the move or the hiding, so the type is meant to be set
            // once per box.
            ok->setPositionX(0);
            setButtonImage(ok, "button_dial_01.png");
            close->setVisible(false);
            break;
        case kOkCancel:
            setButtonImage(ok, "button_dial_01.png");
            setButtonImage(close, "button_cancel_kr.png");
            break;
        case kYesNo:
            setButtonImage(ok, "button_dial_02.png");
            setButtonImage(close, "button_dial_03.png");
            break;
        // An unknown type keeps the pictures and positions of the layout.
        default:
            break;
    }
}

void DlgCommonMsgBox::hideAllBtns() {
    namespace L = layout_contract::common_msgbox;
    if (eng::ControlButton* ok = getButton(L::mBtnOk)) ok->setVisible(false);
    if (eng::ControlButton* close = getButton(L::mBtnClose)) close->setVisible(false);
}

void DlgCommonMsgBox::onBtnOk(eng::Ref* sender) {
    // Told before the base class closes the box, so the box is still on the screen during this
    // call.
    if (msgBoxHandler_) msgBoxHandler_->onKwGameMsgBoxResult(tag_, kResultOk);
    DlgMessageBox::onBtnOk(sender);
}

void DlgCommonMsgBox::onBtnClose(eng::Ref* sender) {
    // The back key arrives here as well, because onBackBtnClicked calls this virtual method; the
    // handler then hears kResultClose.
    if (msgBoxHandler_) msgBoxHandler_->onKwGameMsgBoxResult(tag_, kResultClose);
    DlgMessageBox::onBtnClose(sender);
}
