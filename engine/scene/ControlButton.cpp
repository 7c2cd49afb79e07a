#include "engine/scene/ControlButton.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LocalizedText.h"
#include "engine/scene/Scale9Sprite.h"

namespace eng {
namespace {

// The pressed look squashes the button like a soft key pushed down: a little wider, clearly lower.
constexpr float kPressedScaleX = 1.04f;
constexpr float kPressedScaleY = 0.9f;
constexpr int kBackgroundZ = -1;  // below the title and below any node a layout puts inside the button
constexpr int kTitleZ = 1;

// Relies on the enumerators running from 0 to kStateCount - 1, since the result indexes looks_
// without a check. A new state needs a larger kStateCount.
int indexOf(ControlButton::State state) {
    return static_cast<int>(state);
}

}  // namespace

ControlButton* ControlButton::create() {
    return autoreleased(new ControlButton());
}

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
    ControlButton* button = create();
    if (title) button->setTitleLabel(title);
    if (background) button->setBackgroundSpriteForState(background, State::Normal);
    return button;
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    return create(nullptr, background);
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return create(Label::create(title, fontName, fontSize), nullptr);
}

ControlButton::ControlButton() {
    // A layer that claims single touches, but positioned and sized like an ordinary node.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Starts empty: the real size comes from needsLayout(), which first runs when a title,
    // background, size or flag is set.
    setContentSize(Size());
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

ControlButton::~ControlButton() = default;

// States ------------------------------------------------------------------------------------------------

ControlButton::State ControlButton::getState() const {
    if (!enabled_) return State::Disabled;
    if (highlighted_) return State::Highlighted;
    if (selected_) return State::Selected;
    return State::Normal;
}

void ControlButton::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Runs after enabled_ is cleared, so the layout it triggers already picks the disabled look.
    // pushed_ is left alone: the claimed touch is still followed until its release, which then
    // sends nothing.
    if (!on && highlighted_) setHighlighted(false);
    needsLayout();
}

void ControlButton::setSelected(bool on) {
    if (selected_ == on) return;
    selected_ = on;
    // Laid out before the handlers run, so a ValueChanged handler that reads the size or
    // background gets the new ones.
    needsLayout();
    sendActionsForControlEvents(ValueChanged);
}

void ControlButton::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    setPressedZoom(on && zoomOnTouchDown_);
    needsLayout();
}

void ControlButton::setPressedZoom(bool on) {
    if (on == zoomed_) return;
    if (on) {
        scaleBeforeZoomX_ = getScaleX();
        scaleBeforeZoomY_ = getScaleY();
        setScale(scaleBeforeZoomX_ * kPressedScaleX, scaleBeforeZoomY_ * kPressedScaleY);
    } else {
        setScale(scaleBeforeZoomX_, scaleBeforeZoomY_);
    }
    zoomed_ = on;
}

// Looks -------------------------------------------------------------------------------------------------

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

void ControlButton::setTitleForState(const std::string& title, State state) {
    if (state == State::Normal) titleKey_.clear();
    StateLook& look = looks_[indexOf(state)];
    look.hasTitle = true;
    look.title = title;
    if (!titleLabel_) setTitleLabel(Label::create(title, "", 20));
    needsLayout();
}

void ControlButton::setTitleKey(const std::string& key) {
    setTitleForState(localized_text::lookup(key), State::Normal);
    titleKey_ = key;
}

std::string ControlButton::getTitleForState(State state) const {
    const StateLook& look = looks_[indexOf(state)];
    if (look.hasTitle) return look.title;
    const StateLook& normal = looks_[indexOf(State::Normal)];
    return normal.hasTitle ? normal.title : std::string();
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    StateLook& look = looks_[indexOf(state)];
    look.hasColor = true;
    look.color = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    const StateLook& look = looks_[indexOf(state)];
    if (look.hasColor) return look.color;
    const StateLook& normal = looks_[indexOf(State::Normal)];
    return normal.hasColor ? normal.color : Color3B::white();
}

void ControlButton::setTitleLabel(Label* label) {
    if (label == titleLabel_.get()) return;
    if (titleLabel_) removeChild(titleLabel_.get());
    titleLabel_ = label;
    if (label) {
        StateLook& normal = looks_[indexOf(State::Normal)];
        // The label only fills gaps. A normal title or colour given earlier wins, and the layout
        // below writes it into the new label.
        if (!normal.hasTitle) {
            normal.hasTitle = true;
            normal.title = label->getString();
        }
        if (!normal.hasColor) {
            normal.hasColor = true;
            normal.color = label->getColor();
        }
        // titleLabel_ already holds a reference here, so leaving a former parent cannot destroy
        // the label before it is added.
        label->removeFromParent(false);
        addChild(label, kTitleZ);
    }
    needsLayout();
}

void ControlButton::setBackgroundSpriteForState(Node* background, State state) {
    StateLook& look = looks_[indexOf(state)];
    if (look.background.get() == background) return;
    if (look.background) {
        // currentBackground_ is a plain pointer, so it is cleared before the references that keep
        // the old node alive are dropped. The layout at the end chooses a new one.
        if (currentBackground_ == look.background.get()) currentBackground_ = nullptr;
        removeChild(look.background.get());
    }
    look.background = background;
    if (background) {
        background->removeFromParent(false);
        // Hidden until the layout decides; a background for a state that is not current must not
        // show.
        background->setVisible(false);
        addChild(background, kBackgroundZ);
    }
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, State state) {
    setBackgroundSpriteForState(frame ? Scale9Sprite::createWithSpriteFrame(frame) : nullptr, state);
}

Node* ControlButton::getBackgroundSpriteForState(State state) const {
    return looks_[indexOf(state)].background.get();
}

// Unlike getBackgroundSpriteForState(), falls back to the normal background. The result is null
// when neither exists.
Node* ControlButton::backgroundFor(State state) const {
    Node* own = looks_[indexOf(state)].background.get();
    return own ? own : looks_[indexOf(State::Normal)].background.get();
}

// Safe to repeat, since it derives everything from the stored looks, flags and sizes. The order
// matters: the text is set before the label is measured, the size is settled before the
// backgrounds are stretched, and the centre is computed from the final size.
void ControlButton::needsLayout() {
    State state = getState();

    // Title first: its size can decide the button's.
    Size titleSize;
    std::string title = getTitleForState(state);
    if (titleLabel_) {
        titleLabel_->setString(title);
        titleLabel_->setColor(getTitleColorForState(state));
        titleLabel_->setVisible(!title.empty());
        if (!title.empty()) {
            Rect box = titleLabel_->getBoundingBox();
            titleSize = box.size;
        }
    }

    Node* shown = backgroundFor(state);
    for (const StateLook& look : looks_)
        if (look.background) look.background->setVisible(look.background.get() == shown);
    currentBackground_ = shown;

    // Each axis is decided alone. With a preferred size of (200, 0), a 100 x 30 title and the
    // default margins of 24 and 12, the natural size is 148 x 54 and the button becomes 200 x 54.
    Size size = preferredSize_;
    if (size.width <= 0 || size.height <= 0) {
        Size natural;
        if (!title.empty()) {
            natural = Size(titleSize.width + marginH_ * 2, titleSize.height + marginV_ * 2);
        } else if (auto* nine = dynamic_cast<Scale9Sprite*>(shown)) {
            // The original size is used because nine-slice backgrounds are given the button's size
            // further down; the natural size should not depend on an earlier layout.
            natural = nine->getOriginalSize();
        } else if (shown) {
            natural = shown->getContentSize();
        }
        if (size.width <= 0) size.width = natural.width;
        if (size.height <= 0) size.height = natural.height;
    }
    setContentSize(size);

    Vec2 centre(size.width / 2, size.height / 2);
    for (const StateLook& look : looks_) {
        Node* background = look.background.get();
        if (!background) continue;
        // Nine-slice backgrounds are stretched to the button, hidden ones included. Other nodes
        // keep their own size and are only centred.
        if (auto* nine = dynamic_cast<Scale9Sprite*>(background)) nine->setPreferredSize(size);
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(centre);
    }
    if (titleLabel_) titleLabel_->setPosition(centre);
}

// Events ------------------------------------------------------------------------------------------------

int ControlButton::addTargetWithActionForControlEvents(Handler handler, unsigned events, Ref* target) {
    // Ids start at 1, so 0 can mean that nothing was registered, and passing it to removeHandler()
    // removes nothing.
    if (!handler || events == 0) return 0;
    int id = nextId_++;
    registrations_.push_back(Registration{id, std::move(handler), events, target});
    return id;
}

void ControlButton::removeTargetWithActionForControlEvents(Ref* target, unsigned events) {
    // Only the given bits are cleared, so a registration can shrink. TouchDown | TouchUpInside is
    // 33; removing TouchDown leaves 32, and the entry stays until its mask reaches 0.
    for (Registration& r : registrations_)
        if (!target || r.target == target) r.events &= ~events;
    registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                        [](const Registration& r) { return r.events == 0; }),
                         registrations_.end());
}

void ControlButton::removeHandler(int id) {
    registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                        [id](const Registration& r) { return r.id == id; }),
                         registrations_.end());
}

void ControlButton::sendActionsForControlEvents(unsigned events) {
    // A handler may remove the button from the stage or change the registrations.
    RefPtr<ControlButton> keepAlive(this);
    // Walks the bits from 1 up to 256; the next, 512, exceeds AllEvents (511) and ends the loop. A
    // handler registered for two of the events sent is called once for each.
    for (unsigned bit = 1; bit <= AllEvents; bit <<= 1) {
        if (!(events & bit)) continue;
        // The ids are collected anew for each bit. A handler added during a call therefore misses
        // the event being sent but can still receive a later bit of the same mask.
        std::vector<int> ids;
        for (const Registration& r : registrations_)
            if (r.events & bit) ids.push_back(r.id);
        for (int id : ids) {
            // Looked up again by id, because an earlier handler may have removed this
            // registration, cleared this bit or made the vector reallocate.
            auto it = std::find_if(registrations_.begin(), registrations_.end(),
                                   [id](const Registration& r) { return r.id == id; });
            if (it == registrations_.end() || !(it->events & bit)) continue;
            Handler handler = it->handler;  // the vector may change during the call
            handler(this, bit);
        }
    }
}

// Touch -------------------------------------------------------------------------------------------------

bool ControlButton::isTouchInside(const Touch* touch) const {
    return touch && containsWorldPoint(touch->getLocation());
}

bool ControlButton::onTouchBegan(Touch* touch) {
    // Testing pushed_ first refuses a second finger while one is held, so the moves and the
    // release that follow belong to a single touch.
    if (pushed_ || !enabled_ || !isVisibleOnStage() || !isTouchInside(touch)) return false;
    pushed_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(TouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
    if (!pushed_) return;
    if (!enabled_) {
        setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(touch);
    // highlighted_ holds the previous answer, so comparing it with the new one finds the
    // crossings. Moves that land outside, outside, then inside send TouchDragExit,
    // TouchDragOutside and TouchDragEnter.
    if (inside && !highlighted_) {
        setHighlighted(true);
        sendActionsForControlEvents(TouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(TouchDragInside);
    } else if (highlighted_) {
        setHighlighted(false);
        sendActionsForControlEvents(TouchDragExit);
    } else {
        sendActionsForControlEvents(TouchDragOutside);
    }
}

void ControlButton::onTouchEnded(Touch* touch) {
    if (!pushed_) return;
    pushed_ = false;
    // A centred button 100 wide spans 110 while zoomed. A finger 53 from the centre counts as
    // inside during the drag, but releasing it there sends TouchUpOutside.
    setHighlighted(false);
    if (!enabled_) return;  // disabled while pressed: the release means nothing
    // Checked after the zoom is undone, so the release is judged against the resting button.
    sendActionsForControlEvents(isTouchInside(touch) ? TouchUpInside : TouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch*) {
    if (!pushed_) return;
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(TouchCancel);
}

void ControlButton::onExit() {
    // The dispatcher forgets our claims when we unregister; drop the pressed look with them.
    pushed_ = false;
    setHighlighted(false);
    Layer::onExit();
}

}  // namespace eng
