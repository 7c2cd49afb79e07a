#include "Classes/frame/DlgCommonMsgBox.h"

#include "Classes/data/StringTable.h"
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

// The captions of the two buttons by string key, so they follow a language change; "" leaves the label
// empty where the button's picture carries the word.
void setCaptions(const MemberNodeMap& members, const char* okKey, const char* closeKey) {
    namespace M = layout_contract::message_box;
    if (auto* ok = dynamic_cast<eng::Label*>(members.find(M::mSprOk))) ok->setTextKey(okKey);
    if (auto* close = dynamic_cast<eng::Label*>(members.find(M::mSprClose))) close->setTextKey(closeKey);
}

}  // namespace

const char* DlgCommonMsgBox::cancelImage() {
    // The Korean picture carries its word; every other language gets the English one.
    return StringTable::playerLanguage() == "ko" ? "button_cancel_kr.png" : "button_cancel_en.png";
}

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
    if (!ok || !close) return;
    switch (type) {
        case kOkOnly:
            ok->setPositionX(0);
            setButtonImage(ok, "button_dial_01.png");
            close->setVisible(false);
            setCaptions(members_, "str_common_ok", "");
            break;
        case kOkCancel:
            setButtonImage(ok, "button_dial_01.png");
            setButtonImage(close, cancelImage());
            setCaptions(members_, "str_common_ok", "");
            break;
        case kYesNo:
            // Plain pictures: both answers are captions, or the second button would be blank.
            setButtonImage(ok, "button_dial_02.png");
            setButtonImage(close, "button_dial_03.png");
            setCaptions(members_, "str_common_yes", "str_common_no");
            break;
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
