#include "Classes/lobby/CreatureBuyItem.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureFrames.h"
#include "Classes/lobby/PopupCreatureOdds.h"
#include "Classes/lobby/PopupCreatureShop.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace L = layout_contract::creature_shop;

CreatureBuyItem* CreatureBuyItem::create() {
    return eng::autoreleased(new CreatureBuyItem());
}

void CreatureBuyItem::setItem(PopupCreatureShop* shop, const CreatureBuyItemInfo* box) {
    shop_ = shop;
    box_ = box;
    if (!box) return;
    addChancesButton();
    if (eng::Node* currency = getMemberNode(L::mSprCurrency)) {
        const creature_frames::Currency look = creature_frames::currencyOf(box->price_type);
        const bool shown = node_content::setFrame(currency, look.frame);
        currency->setVisible(shown);
        currency->setScale(look.scale);
    }
    node_content::setText(getMemberNode(L::mLblPrice), Utils::convertToMoney(box->price));
    node_content::setFrame(getMemberNode(L::mSprLevFirst), creature_frames::boxGradeFrame(box->min_grade));
    node_content::setFrame(getMemberNode(L::mSprLevLast), creature_frames::boxGradeFrame(box->max_grade));
}

std::function<void(eng::Ref*)> CreatureBuyItem::onResolveControlSelector(const std::string& selectorName) {
    if (selectorName == L::onBtnSelect) return [this](eng::Ref* sender) { onBtnSelect(sender); };
    return GameObject::onResolveControlSelector(selectorName);
}

void CreatureBuyItem::addChancesButton() {
    if (chancesAdded_) return;
    chancesAdded_ = true;
    // The ball's button covers the whole box; it gives up the top strip so the two never claim one touch.
    float top = 0;
    for (eng::Node* child : getChildren()) {
        auto* select = dynamic_cast<eng::ControlButton*>(child);
        if (!select || select->getSelectorName() != L::onBtnSelect) continue;
        const eng::Size size = select->getPreferredSize();
        top = select->getPosition().y + size.height / 2;
        select->setPreferredSize(eng::Size(size.width, size.height - kChancesHeight));
        select->setPosition(select->getPosition().x, select->getPosition().y - kChancesHeight / 2);
    }
    if (top == 0) return;
    eng::Label* title = eng::Label::create(StringTable::String("str_creatureshop_chances"),
                                           "font/NanumGothicBold.ttf", 17, eng::Size(140, kChancesHeight - 4),
                                           eng::TextAlign::Center, eng::TextVAlign::Center);
    auto* chances =
        eng::ControlButton::create(title, eng::Scale9Sprite::createWithSpriteFrameName("button_grey.png"));
    chances->setPreferredSize(eng::Size(150, kChancesHeight - 4));
    chances->setZoomOnTouchDown(false);
    chances->setSelectorName(kChancesSelector);
    chances->setPosition(0, top - kChancesHeight / 2);
    chances->addTargetWithActionForControlEvents([this](eng::Ref* sender, unsigned) { onBtnChances(sender); },
                                                 eng::ControlButton::TouchUpInside);
    addChild(chances, 10);
}

void CreatureBuyItem::onBtnChances(eng::Ref*) {
    if (!shop_ || !box_ || shop_->isBusy()) return;
    auto* odds = dynamic_cast<PopupCreatureOdds*>(
        DlgMessageBox::openOver(shop_, layout_contract::creature_odds::file));
    if (odds) odds->setBox(*box_);
}

void CreatureBuyItem::onBtnSelect(eng::Ref*) {
    if (!shop_ || !box_) return;
    if (eng::Node* ball = getMemberNode(L::mSprBtn)) {
        ball->setScale(1.0f);
        Utils::pulseButton(ball);
    }
    int jewel = 0, gold = 0, soul = 0;
    if (box_->price_type == "gem") jewel = box_->price;
    if (box_->price_type == "gold") gold = box_->price;
    if (box_->price_type == "soul") soul = box_->price;
    shop_->rollingGacha(box_->uid, box_->min_grade, box_->max_grade, jewel, soul, gold);
}
