/*
 * Shows the fill level by clipping: the ball sprite keeps its size while the clipping layer around
 * it changes height, so more of the sprite appears from the bottom up. onEnter builds the clip
 * once, when the carrier node is there, and a ratio set before that is dropped, not remembered.
 */
#include "Classes/game/GameCreatureBallManager.h"

#include <cstdio>

#include "Classes/frame/LayoutContracts.h"
#include "engine/scene/ClippingLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"

GameCreatureBallManager* GameCreatureBallManager::create() {
    return eng::autoreleased(new GameCreatureBallManager());
}

void GameCreatureBallManager::onEnter() {
    GameObject::onEnter();
    eng::Node* carrier = getMemberNode(layout_contract::creature_ball::mBallCarrier);
    if (!carrier || clip_) return;
    clip_ = eng::ClippingLayer::create(eng::Color4B(0, 0, 0, 0), kWidth, kEmptyHeight);
    clip_->setIgnoreAnchorPointForPosition(false);
    clip_->setAnchorPoint(eng::Vec2(0.5f, 0));
    clip_->setPosition(0, 0);
    if (eng::Sprite* ball = eng::Sprite::createWithSpriteFrameName(kBallFrame)) {
        ball->setAnchorPoint(eng::Vec2(0, 0));
        ball->setPosition(0, 0);
        clip_->addChild(ball);
    }
    carrier->addChild(clip_.get());
}

void GameCreatureBallManager::setFillRatio(float r) {
    // A ratio of 0.5 gives 35 + 94 * 0.5 = 82 points of height. The ratio is not clamped here, so
    // callers keep it within 0 to 1.
    if (clip_) clip_->setContentSize(eng::Size(kWidth, kEmptyHeight + kFillHeight * r));
}

void GameCreatureBallManager::setCreatureCount(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    eng::Node* label = getChildByTag(layout_contract::creature_ball::countTag);
    if (auto* bm = dynamic_cast<eng::LabelBMFont*>(label))
        bm->setString(text);
    else if (auto* plain = dynamic_cast<eng::Label*>(label))
        plain->setString(text);
}
