#include "Classes/lobby/CreatureBuyItem.h"

#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureFrames.h"
#include "Classes/lobby/PopupCreatureShop.h"

namespace L = layout_contract::creature_shop;

CreatureBuyItem* CreatureBuyItem::create() {
    return eng::autoreleased(new CreatureBuyItem());
}

void CreatureBuyItem::setItem(PopupCreatureShop* shop, const CreatureBuyItemInfo* box) {
    shop_ = shop;
    box_ = box;
    if (!box) return;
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
