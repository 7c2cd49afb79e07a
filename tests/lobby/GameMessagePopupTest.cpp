// The greeting editor keeps the text exactly as written, refuses one that does not fit or spans lines,
// and answers "close" for an empty box, so the opener never sends the last greeting again by mistake.
#include <gtest/gtest.h>

#include "Classes/lobby/PopupGameMessage.h"
#include "engine/scene/EditBox.h"
#include "tests/lobby/CurrencyShopStage.h"

namespace lobby_test {
namespace {

using Check = PopupGameMessage::Check;

// Tests the greeting rules on two levels: a table calls checkGreeting directly, then the fixture
// drives the real editor through its edit box and OK button. An outcome leaves the editor by two
// routes, the result code that the opener's callback stores in result_ and the text kept in the
// static GameMsg. GameMsg outlives a popup, so the fixture fills it with an old greeting before
// each test and clears it afterwards. Finding that old greeting unchanged is how the tests see
// that nothing was accepted.
TEST(GreetingCheck, TakesMarksAsWordsAndMeasuresCharactersAndBytes) {
    const std::string hangul40 = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "\xea\xb0\x80";  // 40 three-byte characters: 120 bytes
        return s;
    }();
    // Four bytes each, so 40 of them take 160 bytes: this text passes the character limit and can
    // only fail on bytes.
    std::string emoji40;
    for (int i = 0; i < 40; ++i) emoji40 += "\xf0\x9f\x98\x80";
    // The rows sit right on the limits: 40 letters pass and 41 fail at only 41 bytes, while 40
    // Hangul characters pass at exactly 120 bytes.
    const std::pair<std::string, Check> cases[] = {
        {"", Check::Empty},
        {"   ", Check::Empty},
        {"Catch me!", Check::Ok},
        {"%s%n%d <b>bold</b> {{x}}", Check::Ok},
        {std::string(40, 'a'), Check::Ok},
        {std::string(41, 'a'), Check::TooLong},
        {hangul40, Check::Ok},
        {hangul40 + "a", Check::TooLong},
        {emoji40, Check::TooLong},  // 40 characters, but more bytes than the server keeps
        {"two\nlines", Check::ControlCharacters},
        {"tab\there", Check::ControlCharacters},
    };
    for (const auto& [text, check] : cases) EXPECT_EQ(PopupGameMessage::checkGreeting(text), check) << text;
}

class GreetingEditor : public CurrencyShopStage {
  protected:
    void SetUp() override {
        CurrencyShopStage::SetUp();
        PopupGameMessage::GameMsg = "Hello from before";
    }
    void TearDown() override {
        PopupGameMessage::GameMsg.clear();
        CurrencyShopStage::TearDown();
    }
    PopupGameMessage* openEditor() {
        return open<PopupGameMessage>(layout_contract::game_message::file, [this](int r) { result_ = r; });
    }
    // Stays -1 until the callback runs, which lets the refusal test see that the editor has
    // reported nothing.
    int result_ = -1;
};

TEST_F(GreetingEditor, AcceptsTheTextExactlyAsWritten) {
    PopupGameMessage* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->getEditBox(), nullptr);
    EXPECT_EQ(labelOf(editor, "mLblInfo"), StringTable::String("str_lobby_gamemsg_msg"));
    editor->getEditBox()->setText("100% <b>%s</b>");
    tap(editor->getButton("mBtnOk"));
    EXPECT_EQ(result_, DlgMessageBox::kResultOk);
    EXPECT_EQ(PopupGameMessage::GameMsg, "100% <b>%s</b>");
}

TEST_F(GreetingEditor, AnEmptyBoxClosesWithoutAGreetingToSend) {
    PopupGameMessage* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The box is left untouched. Were it filled from GameMsg on opening, OK would accept the old
    // greeting instead of closing.
    tap(editor->getButton("mBtnOk"));
    EXPECT_EQ(result_, DlgMessageBox::kResultClose);
    EXPECT_EQ(PopupGameMessage::GameMsg, "Hello from before");
}

TEST_F(GreetingEditor, ATextThatDoesNotFitIsRefusedAndTheEditorStaysOpen) {
    PopupGameMessage* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    std::string emoji;  // within the box's 40 characters, past the server's 120 bytes
    for (int i = 0; i < 40; ++i) emoji += "\xf0\x9f\x98\x80";
    editor->getEditBox()->setText(emoji);
    tap(editor->getButton("mBtnOk"));
    EXPECT_EQ(result_, -1);
    EXPECT_EQ(boxText(messageBox()), StringTable::String("str_lobby_gamemsg_too_long"));
    EXPECT_EQ(PopupGameMessage::GameMsg, "Hello from before");
}

}  // namespace
}  // namespace lobby_test
