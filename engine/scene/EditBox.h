// A one-line text field: a background, the text (or a placeholder while it is empty) and editing through
// the host. A tap (a touch that begins and ends on the box; a targeted, swallowing handler at the touch
// priority) starts editing; there is one active box at a time, which the host feeds with keyboard input
// through activeEditBox(): insertText, deleteBackward, finishEditing. Text is UTF-8; the maximum length
// counts code points.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace eng {

class EditBox;
class Label;
class Scale9Sprite;

/// Hears an edit box. Not owned by the box.
class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    /// After every change made through editing (not after setText).
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    /// After editingDidEnd: the user confirmed the text.
    virtual void editBoxReturn(EditBox*) {}
};

/// Main thread only. The background and the label are children the box owns.
class EditBox : public Layer {
  public:
    /// Keyboard layouts a phone would show; on the desktop they are hints only.
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag {
        Password,
        Sensitive,
        InitialCapsWord,
        InitialCapsSentence,
        InitialCapsAllCharacters
    };
    enum class ReturnType { Default, Done, Send, Search, Go };

    /// `background` null: none.
    static EditBox* create(const Size& size, Scale9Sprite* background = nullptr);
    EditBox();
    ~EditBox() override;
    const char* className() const override { return "EditBox"; }

    /// The box being edited (null when none).
    static EditBox* activeEditBox();

    /// Replaces the text (cut to the maximum length); the delegate is not told.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    /// The text shown while the box is empty.
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return placeholder_; }
    /// Looks of the text and of the placeholder (grey 128 by default).
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    /// Code points; 0 or less: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    /// Password shows one bullet per code point.
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    /// Not owned; null for none.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    /// A disabled box ignores taps; disabling it while editing finishes editing.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    /// The background node (null when none).
    void setBackground(Scale9Sprite* background);
    /// What the box shows: the text (bullets for passwords) or the placeholder.
    Label* getDisplayLabel() const { return label_.get(); }

    // Editing -----------------------------------------------------------------------------------------
    /// Makes this the active box (ending another box's editing first).
    void beginEditing();
    /// True while this is the active box.
    bool isEditing() const;
    /// Appends `utf8` as far as the maximum length allows; invalid bytes are dropped. A line break ends
    /// editing (the text before it is kept).
    void insertText(const std::string& utf8);
    /// Removes the last code point.
    void deleteBackward();
    /// Ends editing: editingDidEnd, then return.
    void finishEditing();

    /// The dispatcher's calls: a tap on the box begins editing.
    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    /// Leaving the stage ends editing without telling the delegate.
    void onExit() override;
    /// Draws the box clipped to its rectangle, so a long text never spills out.
    void visit(Renderer& renderer, const VisitState& state) override;

  protected:
    void onContentSizeChanged() override;

  private:
    void refreshLabel();
    /// `text` cut to the maximum length.
    std::string limited(const std::string& text) const;

    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 20;
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_{128, 128, 128};
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::Any;
    InputFlag inputFlag_ = InputFlag::InitialCapsSentence;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    bool enabled_ = true;
    int pressedTouch_ = -1;

    RefPtr<Scale9Sprite> background_;
    RefPtr<Label> label_;
};

}  // namespace eng
