// Items of a Menu. A MenuItem is a node with a callback, an enabled flag and a selected look; the menu
// selects the item under the finger and activates it on release. MenuItemSprite shows a normal, a
// selected and a disabled node; MenuItemImage makes those from image files or frame names; MenuItemLabel
// shows a label that grows while selected and greys out while disabled.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class SpriteFrame;

/// An item with a callback and no looks; the others below add them. Anchor at the centre.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    /// An item that calls `callback` when activated (null: nothing).
    static MenuItem* create(Callback callback = nullptr);
    MenuItem();
    const char* className() const override { return "MenuItem"; }

    /// Replaces the callback; safe from inside the callback.
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Calls the callback with this item as sender, when enabled.
    virtual void activate();
    /// The menu calls these while a finger is on the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    /// A disabled item is not activated and its menu does not select it.
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    /// The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }
    /// The layout's name for what the item does; "" for items made in code. Automation finds items by it.
    void setSelectorName(const std::string& name) { selectorName_ = name; }
    const std::string& getSelectorName() const { return selectorName_; }

  private:
    Callback callback_;
    std::string selectorName_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// An item showing one of three nodes: normal, selected and disabled (each retained; null allowed).
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback = nullptr);
    const char* className() const override { return "MenuItemSprite"; }

    /// The item takes the normal node's size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    /// The state nodes; not owning, null when not set.
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    /// Show the matching image.
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

  private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    /// Shows the image of the current state; a state without one shows the normal image.
    void updateImagesVisibility();

    RefPtr<Node> normal_, selectedImage_, disabled_;
};

/// An item whose state images are sprites made from names or frames.
class MenuItemImage : public MenuItemSprite {
  public:
    /// Each name is a cached sprite-frame name or else an image file; empty names make no image.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback = nullptr);
    const char* className() const override { return "MenuItemImage"; }

    /// Shows a sprite of `frame` for the state (null removes the state's image).
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

/// An item showing a label; see the top of the file for its looks.
class MenuItemLabel : public MenuItem {
  public:
    /// `label` is any node (usually a Label); the item takes its size.
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    const char* className() const override { return "MenuItemLabel"; }

    /// Replaces the shown node and takes its size.
    void setLabel(Node* label);
    Node* getLabel() const { return label_.get(); }
    /// Sets the text when the label is a Label, and resizes the item.
    void setString(const std::string& text);
    /// The label colour while disabled (grey 126 by default); the label's own colour returns when re-enabled.
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    const Color3B& getDisabledColor() const { return disabledColor_; }

    /// Grow the label by 1.2 while selected and give it back its scale after.
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

  private:
    RefPtr<Node> label_;
    Color3B disabledColor_{126, 126, 126};
    Color3B colorBeforeDisable_ = Color3B::white();
    bool zoomed_ = false;
    float scaleBeforeZoom_ = 1;
};

}  // namespace eng
