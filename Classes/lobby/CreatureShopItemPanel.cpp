#include "Classes/lobby/CreatureShopItemPanel.h"

#include <cmath>
#include <utility>

#include "Classes/data/InfoManager.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Utils.h"
#include "Classes/lobby/CreatureShopCard.h"
#include "bridge/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/ClippingLayer.h"

namespace L = layout_contract::creature_shop;

namespace {
constexpr const char* kRefillKey = "creature_strip_refill";
}

CreatureShopItemPanel* CreatureShopItemPanel::create() {
    return eng::autoreleased(new CreatureShopItemPanel());
}

std::vector<ShopCreatureItem> CreatureShopItemPanel::makeCandidateList(int minGrade, int maxGrade) {
    std::vector<ShopCreatureItem> inRange;
    for (const auto& entry : InfoManager::Inst()->getCreatureItem()) {
        const int grade = entry.second.grade;
        if (grade >= minGrade && grade <= maxGrade) inRange.push_back(entry.second);
    }
    // Fisher-Yates shuffle: entry i swaps with a random entry from 0 to i, itself included.
    for (size_t i = 1; i < inRange.size(); ++i) {
        const size_t j = static_cast<size_t>(eng::random::lrand48()) % (i + 1);
        std::swap(inRange[i], inRange[j]);
    }
    std::vector<ShopCreatureItem> candidates;
    // Returning here also keeps the modulo below from dividing by zero.
    if (inRange.empty()) return candidates;
    candidates.reserve(kCandidateCount);
    for (int i = 0; i < kCandidateCount; ++i) candidates.push_back(inRange[i % inRange.size()]);
    return candidates;
}

void CreatureShopItemPanel::onEnter() {
    GameObject::onEnter();
    // Repeated on each entry because onExit unschedules it; the strip below is built once.
    scheduleUpdate();
    if (strip_) return;  // built once
    eng::Node* base = getMemberNode(L::mBaseNode);
    if (!base) base = this;
    auto* clip = eng::ClippingLayer::create(eng::Color4B(0, 0, 0, 0), kClipWidth, kClipHeight);
    clip->setAnchorPoint(eng::Vec2(0, 0));
    clip->setPosition(-kClipWidth / 2, -kClipHeight / 2);
    base->addChild(clip);
    auto* centre = eng::Node::create();
    // The centre node sits in the middle of the clip, so strip coordinate 0 is the window's
    // centre. The recycling test and centreCard depend on this.
    centre->setPosition(kClipWidth / 2, kClipHeight / 2);
    clip->addChild(centre);
    strip_ = eng::Node::create();
    centre->addChild(strip_);
    setCandidates(1, 4);
    makeInitCardState();
    autoScroll_ = true;
}

void CreatureShopItemPanel::onExit() {
    unscheduleUpdate();
    GameObject::onExit();
}

void CreatureShopItemPanel::setCandidates(int minGrade, int maxGrade) {
    candidates_ = makeCandidateList(minGrade, maxGrade);
    cursor_ = 0;
}

void CreatureShopItemPanel::makeInitCardState() {
    // Old cards have to leave the strip node as well as the list, or they would stay on screen
    // beside the new ones.
    for (auto& card : cards_) card->removeFromParent();
    cards_.clear();
    // Only the strip's offset is reset here. placedCards_ has to be 0 already for the new row to
    // start at kFirstCardX.
    strip_->setPosition(0, strip_->getPosition().y);
    for (int i = 0; i < kInitialCards; ++i) {
        auto* card = dynamic_cast<CreatureShopCard*>(Utils::readNodeFromLayout(L::cardFile, 0, 0));
        if (!card) return;
        strip_->addChild(card);
        cards_.emplace_back(card);
        setCardPosition(card);
    }
}

void CreatureShopItemPanel::setCardPosition(CreatureShopCard* card) {
    // A range without creatures leaves the cards empty rather than showing a creature of another grade.
    card->setVisible(!candidates_.empty());
    if (!candidates_.empty()) {
        card->setCard(candidates_[cursor_]);
        cursor_ = (cursor_ + 1) % candidates_.size();
    }
    // Positions grow with the number of cards placed so far and are not wrapped: the first is at
    // -451, the seventh at -451 + 6 * 155 = 479, beyond the window's right edge at 296.
    card->setPosition(kFirstCardX + placedCards_ * kCardSpacing, 0);
    ++placedCards_;
}

void CreatureShopItemPanel::update(float dt) {
    if (!strip_) return;
    if (autoScroll_) strip_->setPosition(strip_->getPosition().x - dt * speed_, strip_->getPosition().y);
    // Read after the drift step, and also while the spin's actions move the strip. The loop below
    // can recycle several cards in one frame, which a fast spin or a long frame needs.
    const float stripX = strip_->getPosition().x;
    // Cards that left the window on the left go round to the end of the row.
    while (!cards_.empty() &&
           cards_.front()->getPosition().x + stripX + kClipWidth / 2 + kCardHalfWidth < 0) {
        eng::RefPtr<CreatureShopCard> card = cards_.front();
        cards_.pop_front();
        cards_.push_back(card);
        setCardPosition(card.get());
    }
}

void CreatureShopItemPanel::startSelectAni(int minGrade, int maxGrade, const ShopCreatureItem& creature) {
    if (!strip_) return;
    unschedule(kRefillKey);
    strip_->stopAllActions();
    placedCards_ = 0;
    setCandidates(minGrade, maxGrade);
    // A box whose grades no creature has still stops on the drawn one.
    if (candidates_.empty() && !creature.uid.empty())
        candidates_.assign(static_cast<size_t>(kDrawnCandidate) + 1, creature);
    if (!creature.uid.empty() && !candidates_.empty()) candidates_[kDrawnCandidate] = creature;
    makeInitCardState();
    drawn_ = creature;
    autoScroll_ = false;
    selecting_ = true;
    // The frame marks the card the strip stops on; over the idle drift it would straddle two cards.
    showSelectFrame(true);
    strip_->runAction(eng::Sequence::create(
        {eng::EaseBackIn::create(eng::MoveBy::create(kLeg1Seconds, eng::Vec2(-kLeg1, 0))),
         eng::MoveBy::create(kLeg2Seconds, eng::Vec2(-kLeg2, 0)),
         eng::EaseOut::create(eng::MoveBy::create(kLeg3Seconds, eng::Vec2(-kLeg3, 0)), 5),
         eng::CallFunc::create([this] { endSelectAni(); })}));
    SoundManager::Inst()->playBGM(kSpinMusic, SoundManager::kPlay, true);
}

void CreatureShopItemPanel::showSelectFrame(bool shown) {
    if (eng::Node* frame = getMemberNode(L::mSelectFrame)) frame->setVisible(shown);
}

void CreatureShopItemPanel::endSelectAni() {
    selecting_ = false;
    SoundManager::Inst()->playBGM(kLobbyMusic, SoundManager::kPlay, true);
    const std::string id = drawn_.uid;
    scheduleOnce(
        [this](float) {
            setCandidates(1, 4);
            speed_ = kIdleSpeed;
            autoScroll_ = true;
            showSelectFrame(false);
        },
        kRefillDelay, kRefillKey);
    if (handler_) handler_(id);
}

float CreatureShopItemPanel::getStripX() const {
    return strip_ ? strip_->getPosition().x : 0;
}

CreatureShopCard* CreatureShopItemPanel::centreCard() const {
    CreatureShopCard* best = nullptr;
    float bestDistance = 0;
    for (const auto& card : cards_) {
        // Card position plus strip offset is the distance from the centre: 3579 - 3579 = 0 for the
        // drawn card after a spin. On a tie the card nearer the front of the row wins.
        const float distance = std::fabs(card->getPosition().x + getStripX());
        if (!best || distance < bestDistance) best = card.get(), bestDistance = distance;
    }
    return best;
}
