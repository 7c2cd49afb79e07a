#include "Classes/lobby/PopupCreatureInstallEquip.h"

#include <algorithm>

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureFrames.h"
#include "Classes/lobby/CreatureTutorialPage.h"
#include "Classes/lobby/PopupCreatureInstall.h"
#include "Classes/lobby/ShopSelectors.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/scene/ControlButton.h"

namespace L = layout_contract::creature_install;

namespace {
constexpr const char* kButtonFormat = "mBtnEquip%d";
constexpr const char* kSpriteFormat = "mSprEquip%d";
constexpr const char* kSelectorFormat = "onBtnEquip%d";
// The creature picture's side in the detail, in points: the size its "_detail" frame is drawn at.
constexpr float kDetailPicturePoints = 204;
}  // namespace

PopupCreatureInstallEquip* PopupCreatureInstallEquip::create() {
    return eng::autoreleased(new PopupCreatureInstallEquip());
}

void PopupCreatureInstallEquip::setItem(PopupCreatureInstall* popup, const std::string& creatureId) {
    // Both fields are stored first, since setBtnState reads popup_ and onBtnEquip needs the two of
    // them.
    popup_ = popup;
    creatureId_ = creatureId;
    node_content::setText(getMemberNode(L::mLblPowerTitle),
                          StringTable::String("str_creature_install_power"));
    node_content::setText(getMemberNode(layout_contract::creature_shop::mLblOk),
                          StringTable::String("str_creatureshop_card_ok"));
    setDesc(creatureId);
    setImages(creatureId);
    setBtnState(creatureId);
    if (MyUserInfo::Inst()->getGameTutorialStep() != PopupCreatureInstall::kTutorialStep) return;
    // Answering the first page equips into kTutorialSlot and opens the second; answering that
    // reports kResultOk. If the creature is in a slot already, onBtnEquip does nothing and the
    // chain still goes on to its end.
    openTutorialPage(L::tutorial2File, [this] {
        onBtnEquip(kTutorialSlot);
        openTutorialPage(L::tutorial3File, [this] { sendMessageToHandler(kResultOk); });
    });
}

// Runs `then` once the page is answered, whatever the result. A page that cannot be opened counts
// as answered, so a missing layout does not stop the tutorial; with both pages missing, the whole
// chain runs inside setItem.
void PopupCreatureInstallEquip::openTutorialPage(const std::string& file, std::function<void()> then) {
    DlgMessageBox* page = creature_tutorial::openPointingPage(this, file);
    if (!page) {
        then();
        return;
    }
    page->setHandler([then](int) { then(); });
}

void PopupCreatureInstallEquip::setDesc(const std::string& creatureId) {
    // The dashes go in first, so the early return below for an empty or unknown id leaves neither
    // placeholder text nor values of an earlier creature.
    node_content::setText(getMemberNode(L::mLblPower), "-");
    node_content::setText(getMemberNode(L::mLblSubEffect), "-");
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(creatureId);
    if (creatureId.empty() || item.uid.empty()) return;
    const int damage = MyUserInfo::Inst()->getCreatureInfoById(creatureId).damage;
    // Takes two damage values: the catalogue's for this creature and the one from the player's own
    // record.
    node_content::setText(getMemberNode(L::mLblPower), creature_frames::powerText(item.damage, damage));
    node_content::setText(getMemberNode(L::mLblSubEffect), StringTable::String(item.creature_desc));
}

void PopupCreatureInstallEquip::setImages(const std::string& creatureId) {
    const ShopCreatureItem& item = InfoManager::Inst()->getCreatureItemById(creatureId);
    node_content::setFrame(getMemberNode(L::mSprGrade), creature_frames::cardGradeFrame(item.grade));
    node_content::setFrame(getMemberNode(L::mSprEffect), creature_frames::effectFrame(item.effect_type));
    // Shown large: a picture drawn at that size, so the art is not an enlarged thumbnail. A creature
    // without one (art added by a patch) shows its "%s.png" picture enlarged to the same size.
    if (eng::Node* picture = getMemberNode(L::mSprChar)) {
        if (node_content::setFrame(picture, creature_frames::detailPictureFrame(item.shop_image))) {
            picture->setScale(1);
        } else if (node_content::setFrame(picture, creature_frames::pictureFrame(item.shop_image))) {
            const eng::Size size = picture->getContentSize();
            const float longest = std::max(size.width, size.height);
            if (longest > 0) picture->setScale(kDetailPicturePoints / longest);
        }
    }
    node_content::setText(getMemberNode(L::mLblCreatureName),
                          item.uid.empty() ? std::string("-") : StringTable::String(item.creature_name));
    creature_frames::showLevel(getMemberNode(L::mLblLev),
                               MyUserInfo::Inst()->getCreatureInfoById(creatureId).level);
}

void PopupCreatureInstallEquip::setBtnState(const std::string& creatureId) {
    std::vector<std::string> equipped;
    if (popup_) equipped = popup_->getEquipCreatureList();
    // With slots "a", "", "" the creature "a" cannot be equipped and "b" can. An empty id is ruled
    // out separately, as it would otherwise count as new whenever all slots are full.
    canEquip_ =
        !creatureId.empty() && std::find(equipped.begin(), equipped.end(), creatureId) == equipped.end();
    // The three buttons share one state: being in any slot switches all of them off, not just the
    // button of that slot.
    for (int k = 0; k < PopupCreatureInstall::kSlots; ++k) {
        if (eng::ControlButton* button = getButton(shop_selectors::memberName(kButtonFormat, k)))
            button->setEnabled(canEquip_);
        node_content::setFrame(getMemberNode(shop_selectors::memberName(kSpriteFormat, k)),
                               canEquip_ ? "creature_b_install2.png" : "creature_b_install3.png");
    }
}

std::function<void(eng::Ref*)> PopupCreatureInstallEquip::onResolveControlSelector(
    const std::string& selectorName) {
    const int index =
        shop_selectors::itemPosition(selectorName, kSelectorFormat, PopupCreatureInstall::kSlots);
    // A negative index means the selector is none of the equip buttons, so the base class resolves
    // it.
    if (index >= 0) return [this, index](eng::Ref*) { onBtnEquip(index); };
    return DlgMessageBox::onResolveControlSelector(selectorName);
}

void PopupCreatureInstallEquip::onBtnEquip(int index) {
    if (!canEquip_ || !popup_ || index < 0 || index >= PopupCreatureInstall::kSlots) return;
    if (eng::Node* sprite = getMemberNode(shop_selectors::memberName(kSpriteFormat, index)))
        Utils::pulseButton(sprite);
    popup_->equipCreature(index, creatureId_);
    setBtnState(creatureId_);
}
