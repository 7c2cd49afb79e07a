// A push button: a background node and a title label per state (normal, highlighted, disabled,
// selected; a state without its own falls back to the normal one). It claims single touches as a
// targeted, swallowing handler at its touch priority while it is on the stage, hit-tests in world space
// (its rectangle (0, 0, width, height) under its world transform) and ignores touches while it or an
// ancestor is invisible or it is disabled. Handlers are called by control-event mask; the usual one is
// TouchUpInside (released over the button).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class Label;
class Scale9Sprite;
class SpriteFrame;

/// Positioned by its anchor (the centre) like a plain node, unlike other layers; touch priority 0 unless set.
class ControlButton : public Layer {
  public:
    enum class State { Normal = 0, Highlighted, Disabled, Selected };
    static constexpr int kStateCount = 4;

    /// Control events, combined as a mask.
    enum Event : unsigned {
        TouchDown = 1u << 0,         // a touch began on the button
        TouchDragInside = 1u << 1,   // a touch moved while inside
        TouchDragOutside = 1u << 2,  // a touch moved while outside
        TouchDragEnter = 1u << 3,    // a touch moved from outside to inside
        TouchDragExit = 1u << 4,     // a touch moved from inside to outside
        TouchUpInside = 1u << 5,     // released inside
        TouchUpOutside = 1u << 6,    // released outside
        TouchCancel = 1u << 7,       // the system took the touch away
        ValueChanged = 1u << 8,      // the selected flag changed
        AllEvents = (1u << 9) - 1,
    };
    using Handler = std::function<void(Ref* sender, unsigned event)>;

    /// A button without a background or title.
    static ControlButton* create();
    /// `title` is the normal state's title; its text and colour become the normal title and colour.
    static ControlButton* create(Label* title, Scale9Sprite* background);
    /// A button with a normal background only, or with a title label made from text in `fontName`.
    static ControlButton* create(Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    ControlButton();
    ~ControlButton() override;
    const char* className() const override { return "ControlButton"; }

    // States ------------------------------------------------------------------------------------------
    /// The state shown: disabled when not enabled, else highlighted, else selected, else normal.
    State getState() const;
    /// Disabling also drops the highlight.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    /// Also sends ValueChanged when the flag changes.
    void setSelected(bool on);
    bool isSelected() const { return selected_; }
    /// The pressed look, set by touches; zooms when zoom on touch down is on.
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }
    /// Squashes the button (wider by 4 %, lower by 10 %) while highlighted (on by default).
    void setZoomOnTouchDown(bool on) { zoomOnTouchDown_ = on; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    /// True while a touch the button claimed is down.
    bool isPushed() const { return pushed_; }

    // Looks -------------------------------------------------------------------------------------------
    /// The size of every background (zero: the title plus margins, or else the background's own size).
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    /// Space around the title when the background follows the title (24 x 12 by default).
    void setMargins(float horizontal, float vertical);
    /// Gives the state its own title (creating a title label in the default font when there is none).
    void setTitleForState(const std::string& title, State state);
    /// The state's title, or the normal one when the state has none.
    std::string getTitleForState(State state) const;
    /// Sets the normal title to the text of a string key (localized_text::lookup) and keeps the key for
    /// localized_text::refresh; a title set as it is for the normal state drops the key.
    void setTitleKey(const std::string& key);
    const std::string& getTitleKey() const { return titleKey_; }
    /// Gives the state its own title colour; the getter falls back to the normal state's.
    void setTitleColorForState(const Color3B& color, State state);
    Color3B getTitleColorForState(State state) const;
    /// The label that shows the title (the button keeps one and retitles it on state changes).
    void setTitleLabel(Label* label);
    Label* getTitleLabel() const { return titleLabel_.get(); }
    /// The state's background node (usually a Scale9Sprite); null clears it.
    void setBackgroundSpriteForState(Node* background, State state);
    /// A Scale9Sprite of `frame` for the state (null clears it).
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, State state);
    /// The state's own background (null when it falls back to the normal one).
    Node* getBackgroundSpriteForState(State state) const;
    /// The background shown now.
    Node* getBackgroundSprite() const { return currentBackground_; }

    // Events ------------------------------------------------------------------------------------------
    /// Calls `handler` for every event in `events`. `target` only names the registration for removal (not
    /// owned). Answers an id for removeHandler.
    int addTargetWithActionForControlEvents(Handler handler, unsigned events, Ref* target = nullptr);
    /// Removes `events` from the registrations made with `target` (null: from every registration).
    void removeTargetWithActionForControlEvents(Ref* target, unsigned events);
    /// Removes one registration by its id; unknown ids are ignored.
    void removeHandler(int id);
    /// Calls the handlers of every event in `events`, in registration order, event by event.
    void sendActionsForControlEvents(unsigned events);
    /// The layout's name for what the button does ("onBtnReady"); "" for buttons made in code. Automation
    /// finds buttons by it.
    void setSelectorName(const std::string& name) { selectorName_ = name; }
    const std::string& getSelectorName() const { return selectorName_; }

    // Touch -------------------------------------------------------------------------------------------
    /// Whether the touch lies on the button (world space).
    bool isTouchInside(const Touch* touch) const;
    /// The dispatcher's calls: claims a touch that begins inside while the button may take it.
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    /// Leaving the stage drops the pushed and highlighted looks.
    void onExit() override;

  private:
    struct Registration {
        int id;
        Handler handler;
        unsigned events;
        Ref* target;
    };
    struct StateLook {
        bool hasTitle = false;
        std::string title;
        bool hasColor = false;
        Color3B color = Color3B::white();
        RefPtr<Node> background;
    };

    /// Shows the current state's background and title, then sizes and places everything.
    void needsLayout();
    void setPressedZoom(bool on);
    Node* backgroundFor(State state) const;

    StateLook looks_[kStateCount];
    RefPtr<Label> titleLabel_;
    std::string titleKey_;
    Node* currentBackground_ = nullptr;  // one of looks_[i].background
    Size preferredSize_;
    float marginH_ = 24, marginV_ = 12;

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool pushed_ = false;
    bool zoomOnTouchDown_ = true;
    bool zoomed_ = false;
    float scaleBeforeZoomX_ = 1, scaleBeforeZoomY_ = 1;

    std::vector<Registration> registrations_;
    int nextId_ = 1;
    std::string selectorName_;
};

}  // namespace eng
