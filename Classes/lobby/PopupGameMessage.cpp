/*
 * Edits one line of text and publishes it through the static GameMsg once it passes checkGreeting.
 * onEnter builds the edit box and registers for text changes, so that applyTexts can refill the
 * labels and the placeholder while the popup is open. onBtnOk sorts the text into one of four
 * outcomes: empty closes, a bad text shows a message and leaves the editor open, and a good one is
 * stored before the dialog closes.
 */
#include "Classes/lobby/PopupGameMessage.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/lobby/LocalizedLabels.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Scale9Sprite.h"

namespace L = layout_contract::game_message;

std::string PopupGameMessage::GameMsg;

namespace {

constexpr const char* kBackground = "common/transparent.png";

const std::vector<localized_labels::Entry>& texts() {
    static const std::vector<localized_labels::Entry> entries = {{"mLblTitle", "str_lobby_gamemsg_title"},
                                                                 {L::mLblInfo, "str_lobby_gamemsg_msg"},
                                                                 {"mLblOk", "str_option_ok"}};
    return entries;
}

// Code points of UTF-8 text (continuation bytes not counted).
int codePoints(const std::string& text) {
    int n = 0;
    // The top two bits of a continuation byte are 10. "é" is C3 A9: C3 counts, A9 does not, so n
    // is 1.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

// The tests run in this order on purpose: a text of blanks is Empty before its tabs could count as
// control characters.
PopupGameMessage::Check PopupGameMessage::checkGreeting(const std::string& text) {
    if (text.find_first_not_of(" \t") == std::string::npos) return Check::Empty;
    // Both limits are needed. Forty three-byte characters make exactly 120 bytes and pass, while
    // 31 four-byte ones make 124 bytes and fail although they are under 40.
    if (text.size() > kMaxBytes || codePoints(text) > kMaxChars) return Check::TooLong;
    // The bytes must be unsigned: as signed values, those from 0x80 up would be negative, fall
    // below 0x20 and get every non-ASCII text refused.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return Check::ControlCharacters;
    return Check::Ok;
}

PopupGameMessage* PopupGameMessage::create() {
    return eng::autoreleased(new PopupGameMessage());
}

PopupGameMessage::~PopupGameMessage() {
    // The observer captures this, so it is also dropped here in case the popup is destroyed
    // without leaving the scene first.
    localized_labels::forget(this);
}

void PopupGameMessage::applyTexts() {
    localized_labels::apply(members_, texts());
    if (editBox_) editBox_->setPlaceholder(StringTable::String("str_lobby_gamemsg_placeholder"));
}

void PopupGameMessage::onEnter() {
    DlgMessageBox::onEnter();
    eng::Node* root = getMemberNode(L::mEditBoxRoot);
    // Entering again keeps the existing box, and with it the text already typed.
    if (root && !editBox_) {
        editBox_ =
            eng::EditBox::create(eng::Size(kEditWidth, kEditHeight), eng::Scale9Sprite::create(kBackground));
        editBox_->setFontColor(eng::Color3B(0, 0, 0));
        editBox_->setPlaceholderFontColor(eng::Color3B(150, 130, 110));
        editBox_->setFontName(Constants::Define::FontName);
        editBox_->setFontSize(kFontSize);
        editBox_->setMaxLength(kMaxChars);
        editBox_->setInputMode(eng::EditBox::InputMode::SingleLine);
        editBox_->setTouchPriority(TouchPriorityManager::Inst()->lastPriority());
        editBox_->setTouchEnabled(true);
        // The box is placed by its centre.
        editBox_->setPosition(root->getContentSize().width / 2, root->getContentSize().height / 2);
        root->addChild(editBox_);
    }
    applyTexts();
    localized_labels::observe(this, [this] { applyTexts(); });
}

void PopupGameMessage::onExit() {
    localized_labels::forget(this);
    DlgMessageBox::onExit();
}

void PopupGameMessage::onBtnOk(eng::Ref* sender) {
    const std::string text = editBox_ ? editBox_->getText() : std::string();
    switch (checkGreeting(text)) {
        case Check::Empty:
            // Nothing new to send: closing as "close" keeps the opener from sending the last greeting again.
            onBtnClose(sender);
            return;
        case Check::TooLong:
            DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_lobby_gamemsg_too_long"),
                                          DlgCommonMsgBox::kOkOnly);
            return;
        case Check::ControlCharacters:
            DlgCommonMsgBox::createDialog(nullptr, 0, StringTable::String("str_lobby_gamemsg_invalid"),
                                          DlgCommonMsgBox::kOkOnly);
            return;
        case Check::Ok:
            break;
    }
    // Stored before the base class reports the result, because the opener reads GameMsg when that
    // result arrives.
    GameMsg = text;
    DlgMessageBox::onBtnOk(sender);
}
