/*
 * Implements the items a menu selects and activates, and the ways they show their state. The
 * sprite item keeps up to three child nodes and, after each change of image or state, makes one of
 * them visible; the image item only builds sprites for those slots. The label item has a single
 * child and shows state by scaling itself and recolouring the label, so it must remember the
 * earlier scale and colour to restore them.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {
namespace {

// Multiplies the item's current scale: an item at 1.5 is shown at 1.8 while selected.
constexpr float kLabelZoom = 1.2f;

/// A frame name of the cache first, else an image file; empty: no image.
Sprite* spriteNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::instance().findSpriteFrame(name))
        return Sprite::createWithSpriteFrame(frame);
    return Sprite::create(name);
}

}  // namespace

// MenuItem ----------------------------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = autoreleased(new MenuItem());
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keepAlive(this);  // the callback may remove the item
    // Runs a copy, since setCallback called from inside would otherwise destroy the function being
    // executed.
    Callback callback = callback_;     // ... or replace the callback
    callback(this);
}

// MenuItemSprite ----------------------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItemSprite* item = autoreleased(new MenuItemSprite());
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    if (slot) removeChild(slot.get());
    // The slot takes its reference before the image leaves its old parent, so detaching cannot
    // free it.
    slot = image;
    if (image) {
        image->removeFromParent(false);
        // With anchor and position both zero, the image's lower-left corner sits on the item's, so
        // the two boxes coincide when their sizes match.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Removing the normal image leaves the item's size, and so its touch area, as it was.
    if (image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal image is the fallback. A disabled item without a disabled image shows it even
    // while selected, because the selected image needs an enabled item.
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_) {
        shown = disabled_.get();
    } else if (isEnabled() && isSelected() && selectedImage_) {
        shown = selectedImage_.get();
    }
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    // The base call stores the flag that updateImagesVisibility reads, so it has to come first.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    // Disabling does not clear the selected flag; an item enabled again while still selected goes
    // back to its selected image.
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

// MenuItemImage -----------------------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    MenuItemImage* item = autoreleased(new MenuItemImage());
    item->setNormalImage(spriteNamed(normal));
    item->setSelectedImage(spriteNamed(selected));
    item->setDisabledImage(spriteNamed(disabled));
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // Each call makes a new sprite, so passing the same frame again still replaces the child.
    setNormalImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

// MenuItemLabel -----------------------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    MenuItemLabel* item = autoreleased(new MenuItemLabel());
    item->setLabel(label);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label_.get() == label) return;
    if (label_) removeChild(label_.get());
    label_ = label;
    if (!label) {
        // Without a label the item has no area to hit.
        setContentSize(Size());
        return;
    }
    label->removeFromParent(false);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(0, 0));
    addChild(label);
    setContentSize(label->getContentSize());
    // Records the label's own colour before any greying, so that enabling the item later can bring
    // it back.
    colorBeforeDisable_ = label->getColor();
    if (!isEnabled()) label->setColor(disabledColor_);
}

void MenuItemLabel::setString(const std::string& text) {
    auto* label = dynamic_cast<Label*>(label_.get());
    // Any other kind of node is left unchanged.
    if (!label) return;
    label->setString(text);
    // The new text may have another size, and the item's touch area must follow it.
    setContentSize(label->getContentSize());
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    // A repeated call must not store the enlarged scale as the one to return to: 1 would become
    // 1.2, and the next zoom 1.44.
    if (zoomed_) return;
    scaleBeforeZoom_ = getScale();
    setScale(scaleBeforeZoom_ * kLabelZoom);
    zoomed_ = true;
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    // Restores the scale only after a zoom, so a call on an unselected item leaves a scale set
    // elsewhere alone.
    if (!zoomed_) return;
    setScale(scaleBeforeZoom_);
    zoomed_ = false;
}

void MenuItemLabel::setEnabled(bool on) {
    // Disabling twice would otherwise save the disabled colour as the label's own.
    if (on == isEnabled()) return;
    if (label_) {
        if (on) {
            label_->setColor(colorBeforeDisable_);
        } else {
            // Read again here because the label may have been recoloured since it was set.
            colorBeforeDisable_ = label_->getColor();
            label_->setColor(disabledColor_);
        }
    }
    // Ends the zoom at once, so a disabled item does not stay enlarged under the finger.
    if (!on) unselected();
    MenuItem::setEnabled(on);
}

}  // namespace eng
