#include "Classes/lobby/CreatureInstallItem.h"

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureFrames.h"
#include "Classes/lobby/PopupCreatureInstall.h"
#include "Classes/lobby/ShopSelectors.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/action/Actions.h"
#include "engine/scene/ClippingLayer.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Sprite.h"

namespace L = layout_contract::creature_install;

CreatureInstallItem* CreatureInstallItem::create() {
    return eng::autoreleased(new CreatureInstallItem());
}

void CreatureInstallItem::onEnter() {
    GameObject::onEnter();
    makePicture();
}

// Called from both onEnter and setItem, whichever comes first; the test on picture_ makes later
// calls do nothing. If the root node is missing, picture_ stays null, which is why setItem checks
// it.
void CreatureInstallItem::makePicture() {
    if (picture_) return;
    eng::Node* root = getMemberNode(L::mSprCharRoot);
    if (!root) return;
    auto* clip = eng::ClippingLayer::create(eng::Color4B(0, 0, 0, 0), kClipWidth, kClipHeight);
    clip->setAnchorPoint(eng::Vec2(0, 0));
    // The clip starts half its size left of and below the root, at (-92, -118.5), and the picture
    // sits at (92, 118.5) inside it, so the picture's position coincides with the root's origin.
    clip->setPosition(-kClipWidth / 2, -kClipHeight / 2);
    root->addChild(clip);
    picture_ = eng::Sprite::create();
    picture_->setPosition(kClipWidth / 2, kClipHeight / 2);
    clip->addChild(picture_);
}

void CreatureInstallItem::setItem(PopupCreatureInstall* popup, int index, const std::string& creatureId) {
    makePicture();
    if (auto* button = dynamic_cast<eng::ControlButton*>(getMemberNode(L::mBtnUnequip)))
        button->setTouchPriority(TouchPriorityManager::Inst()->lastPriority());
    // A missing catalogue entry is recognised by its empty uid.
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(creatureId);
    // A creature the catalogue lacks cannot be shown or fight: the slot counts as empty.
    const std::string shown = item.uid.empty() ? std::string() : creatureId;
    // Must be worked out before creatureId_ is overwritten below, as it compares the old content
    // with the new. Replacing one creature directly by another does not count as newly filled.
    const bool newlyFilled = creatureId_.empty() && !shown.empty();
    popup_ = popup;
    index_ = index;
    creatureId_ = shown;
    // The slot number is set before the empty case returns, so empty slots carry it too.
    node_content::setFrame(getMemberNode(L::mSprItemNum),
                           shop_selectors::memberName("icon_more_%d.png", index));

    eng::Node* creatureRoot = getMemberNode(L::mCreatureRoot);
    if (shown.empty()) {
        node_content::setText(getMemberNode(L::mLblName), "-");
        if (creatureRoot) creatureRoot->setVisible(false);
        if (picture_) picture_->setVisible(false);
        return;
    }
    node_content::setText(getMemberNode(L::mLblName), StringTable::String(item.creature_name));
    if (creatureRoot) creatureRoot->setVisible(true);
    node_content::setFrame(getMemberNode(L::mSprGrade), creature_frames::cardGradeFrame(item.grade));
    node_content::setFrame(getMemberNode(L::mSprEffect), creature_frames::effectFrame(item.effect_type));
    if (picture_) {
        picture_->setVisible(
            node_content::setFrame(picture_, creature_frames::pictureFrame(item.shop_image)));
        // A grow-in still running from an earlier call would keep changing scale and opacity, so
        // it is stopped before either branch sets them.
        picture_->stopAllActions();
        if (newlyFilled) {
            // Starts at 90% size and about half opacity, and reaches full size and opacity
            // together after one second.
            picture_->setScale(0.9f);
            picture_->setOpacity(128);
            picture_->runAction(
                eng::Spawn::create({eng::EaseOut::create(eng::ScaleTo::create(1.0f, 1.0f), 3),
                                    eng::EaseOut::create(eng::FadeTo::create(1.0f, 255), 3)}));
        } else {
            picture_->setScale(1.0f);
            picture_->setOpacity(255);
        }
    }
    // Held as an int, so any fraction of the damage is dropped from the text.
    const int damage = MyUserInfo::Inst()->getCreatureInfoById(creatureId).damage;
    node_content::setText(getMemberNode(L::mLblPower), std::to_string(damage));
}

std::function<void(eng::Ref*)> CreatureInstallItem::onResolveControlSelector(
    const std::string& selectorName) {
    if (selectorName == L::onBtnUnequip) return [this](eng::Ref* sender) { onBtnUnequip(sender); };
    return GameObject::onResolveControlSelector(selectorName);
}

void CreatureInstallItem::onBtnUnequip(eng::Ref*) {
    if (creatureId_.empty()) return;
    creatureId_.clear();
    if (eng::Node* sprite = getMemberNode(L::mSprUnequip)) Utils::pulseButton(sprite);
    if (popup_) popup_->equipCreature(index_, "");
}
