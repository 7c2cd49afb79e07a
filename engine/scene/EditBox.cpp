/*
 * Turns taps and host keystrokes into an edited UTF-8 string and mirrors that string in a child
 * label. A touch that begins and ends inside the box leads to beginEditing, which records the box
 * in a file-wide pointer; insertText, deleteBackward and finishEditing do nothing unless that
 * pointer is this box. Text that is set or typed passes through limited(), which drops invalid
 * bytes and cuts by code point, and refreshLabel then rebuilds what is shown. Delegate calls come
 * after the state has changed, so a callback sees the new state and may change it again.
 */
#include "engine/scene/EditBox.h"

#include <algorithm>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace eng {
namespace {

constexpr float kTextPadding = 6;            // between the box's edge and the text
const char* const kBullet = "\xE2\x97\x8F";  // U+25CF, shown for each code point of a password

// The box being edited, or null, returned by reference so that callers can assign it. The pointer
// owns nothing, which is why the destructor and onExit must clear it.
EditBox*& active() {
    static EditBox* box = nullptr;
    return box;
}

/// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t sequenceLength(const std::string& s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    size_t len;
    unsigned long cp;
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so they are refused here and the
    // overlong test below needs just the longer lengths.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is invalid; this check also keeps the loop
    // inside the string.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 97 8F goes from 0x2 to 0x97 to 0x25CF.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) return 0;
    return len;
}

/// Splits valid UTF-8 into code points; invalid bytes are skipped.
std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t len = sequenceLength(s, i);
        // Stepping a single byte lets a valid character right after a bad byte survive.
        if (len == 0) {
            ++i;
            continue;
        }
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    EditBox* box = autoreleased(new EditBox());
    box->setContentSize(size);
    if (background) box->setBackground(background);
    return box;
}

EditBox::EditBox() {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Left-aligned and anchored at its left middle, so refreshLabel can place the text by its left
    // edge.
    label_ = Label::create("", "", fontSize_, Size(), TextAlign::Left, TextVAlign::Center);
    label_->setAnchorPoint(Vec2(0, 0.5f));
    addChild(label_.get(), 1);
    setContentSize(Size());
    refreshLabel();
}

EditBox::~EditBox() {
    if (active() == this) active() = nullptr;
}

EditBox* EditBox::activeEditBox() {
    return active();
}

// Looks -------------------------------------------------------------------------------------------------

std::string EditBox::limited(const std::string& text) const {
    // Splitting happens even without a limit, because the rebuild is what drops invalid bytes.
    // With a maximum of 2, "é1x" becomes "é1": two code points, three bytes.
    std::vector<std::string> points = codePoints(text);
    if (maxLength_ > 0 && points.size() > static_cast<size_t>(maxLength_)) points.resize(maxLength_);
    std::string out;
    for (const std::string& p : points) out += p;
    return out;
}

void EditBox::setText(const std::string& text) {
    text_ = limited(text);
    refreshLabel();
}

void EditBox::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setFontName(const std::string& name) {
    fontName_ = name;
    refreshLabel();
}

void EditBox::setFontSize(float size) {
    fontSize_ = size;
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    // Text already in the box is cut at once, and the delegate is not told.
    text_ = limited(text_);
    refreshLabel();
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

void EditBox::setEnabled(bool on) {
    // Cleared before finishEditing, so a delegate that tries to restart editing from its callback
    // is refused.
    enabled_ = on;
    if (!on && isEditing()) finishEditing();
}

void EditBox::setBackground(Scale9Sprite* background) {
    if (background_.get() == background) return;
    if (background_) removeChild(background_.get());
    // The member takes its reference first, so detaching the sprite from an earlier parent cannot
    // release it.
    background_ = background;
    if (background) {
        background->removeFromParent(false);
        addChild(background, -1);
    }
    // The box's size has not changed here, so the new sprite has to be fitted by a direct call.
    onContentSizeChanged();
}

void EditBox::onContentSizeChanged() {
    Size size = getContentSize();
    if (background_) {
        background_->setPreferredSize(size);
        background_->setAnchorPoint(Vec2(0.5f, 0.5f));
        background_->setPosition(Vec2(size.width / 2, size.height / 2));
    }
    refreshLabel();
}

void EditBox::refreshLabel() {
    if (!label_) return;  // during construction
    std::string shown;
    if (text_.empty()) {
        shown = placeholder_;
    } else if (inputFlag_ == InputFlag::Password) {
        for (size_t i = 0, n = codePoints(text_).size(); i < n; ++i) shown += kBullet;
    } else {
        shown = text_;
    }
    label_->setFontName(fontName_);
    label_->setFontSize(fontSize_);
    label_->setString(shown);
    label_->setColor(text_.empty() ? placeholderColor_ : fontColor_);
    // A text wider than the box shows its end, where the typing happens; the box clips the rest.
    Size size = getContentSize();
    // Read after font and string are set, since the label's width depends on them. In a box 200
    // wide, a text of 100 gives min(6, 94) = 6, while a text of 300 gives -106 and so ends at 194.
    float x = std::min(kTextPadding, size.width - kTextPadding - label_->getContentSize().width);
    label_->setPosition(Vec2(x, size.height / 2));
}

// Editing -----------------------------------------------------------------------------------------------

bool EditBox::isEditing() const {
    return active() == this;
}

void EditBox::beginEditing() {
    if (!enabled_ || isEditing()) return;
    // A delegate may drop the last outside reference to this box during a callback; this one keeps
    // the members valid until the method returns.
    RefPtr<EditBox> keepAlive(this);
    // The other box's delegate hears of its end before this box becomes active and reports its own
    // start.
    if (EditBox* other = active()) other->finishEditing();
    active() = this;
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::insertText(const std::string& utf8) {
    if (!isEditing()) return;
    RefPtr<EditBox> keepAlive(this);
    size_t lineBreak = utf8.find_first_of("\r\n");
    // Only the part before the first break is used: "ab\ncd" appends "ab", ends editing and
    // discards "cd".
    std::string typed = lineBreak == std::string::npos ? utf8 : utf8.substr(0, lineBreak);
    // The stored text already fits, so a cut only shortens what was typed. A code point split over
    // two calls is lost, as each half is invalid alone.
    std::string next = limited(text_ + typed);
    if (next != text_) {
        text_ = next;
        refreshLabel();
        if (delegate_) delegate_->editBoxTextChanged(this, text_);
    }
    if (lineBreak != std::string::npos && isEditing()) finishEditing();
}

void EditBox::deleteBackward() {
    if (!isEditing() || text_.empty()) return;
    RefPtr<EditBox> keepAlive(this);
    // Removing by code point keeps the text valid UTF-8, but a letter followed by a combining
    // accent loses only the accent.
    std::vector<std::string> points = codePoints(text_);
    if (!points.empty()) points.pop_back();
    text_.clear();
    for (const std::string& p : points) text_ += p;
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::finishEditing() {
    if (!isEditing()) return;
    RefPtr<EditBox> keepAlive(this);
    // Cleared before the callbacks, so the delegate sees editing as over and a nested
    // finishEditing returns at once.
    active() = nullptr;
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    // Tested again because the first callback may have removed the delegate.
    if (delegate_) delegate_->editBoxReturn(this);
}

// Touch -------------------------------------------------------------------------------------------------

bool EditBox::onTouchBegan(Touch* touch) {
    // -1 means that no touch is held; a second finger is refused while the first is down.
    if (pressedTouch_ != -1 || !enabled_ || !touch || !isVisibleOnStage()) return false;
    if (!containsWorldPoint(touch->getLocation())) return false;
    pressedTouch_ = touch->getId();
    return true;
}

void EditBox::onTouchEnded(Touch* touch) {
    if (!touch || touch->getId() != pressedTouch_) return;
    pressedTouch_ = -1;
    if (enabled_ && containsWorldPoint(touch->getLocation())) beginEditing();
}

void EditBox::onTouchCancelled(Touch* touch) {
    if (touch && touch->getId() == pressedTouch_) pressedTouch_ = -1;
}

void EditBox::onExit() {
    // Leaving the stage ends editing quietly: the delegate may be leaving with the box.
    if (isEditing()) active() = nullptr;
    // A touch whose end never arrives would otherwise make onTouchBegan refuse every later one.
    pressedTouch_ = -1;
    Layer::onExit();
}

// Drawing -----------------------------------------------------------------------------------------------

void EditBox::visit(Renderer& renderer, const VisitState& state) {
    if (!isVisible()) return;
    Size size = getContentSize();
    AffineTransform world = state.parentWorld * getNodeToParentTransform();
    // The push must be matched by popClip below, so the invisible case returns before it.
    renderer.pushClip(world.applyRect(Rect(0, 0, size.width, size.height)));
    Layer::visit(renderer, state);
    renderer.popClip();
}

}  // namespace eng
