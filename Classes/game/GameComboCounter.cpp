/*
 * Counts pops that follow each other in time and shows the number on a node read from its layout
 * at the first pop. addPop raises the count and restarts the timer; update ends the combo once the
 * timer passes duration_ and answers true on that call alone.
 */
#include "Classes/game/GameComboCounter.h"

#include <string>

#include "Classes/frame/Utils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"

void GameComboCounter::resetForGame(eng::Node* parent, float duration) {
    // A node under another parent is dropped, and the next pop reads a new one; under the same
    // parent it is kept and hidden.
    if (node_ && parent != parent_) {
        node_->removeFromParent();
        node_.reset();
    }
    parent_ = parent;
    duration_ = duration;
    combo_ = 0;
    timer_ = 0;
    if (node_) node_->setVisible(false);
}

bool GameComboCounter::addPop() {
    ++combo_;
    refreshComboNode(combo_);
    timer_ = 0;
    // Equality makes this true once per combo, not on every later pop.
    return combo_ == kMissionCombo;
}

bool GameComboCounter::update(float dt, bool feverMode, bool lastShotMode) {
    // Fever holds the timer at 0, while last-shot mode freezes it where it stands.
    if (feverMode)
        timer_ = 0;
    else if (!lastShotMode)
        timer_ += dt;
    if (combo_ == 0 || timer_ <= duration_) return false;
    combo_ = 0;
    refreshComboNode(0);
    return true;
}

void GameComboCounter::refreshComboNode(int n) {
    if (!node_) {
        if (n < 1 || !parent_) return;
        node_ = Utils::readNodeFromLayout(kLayoutFile, kNodeX, kNodeY);
        if (!node_) return;
        node_->setVisible(false);
        parent_->addChild(node_.get());
    }
    if (n < 1) {
        node_->setVisible(false);
        return;
    }
    const std::string text = std::to_string(n);
    eng::Node* number = node_->getChildByTag(kNumberTag);
    if (auto* label = dynamic_cast<eng::LabelBMFont*>(number)) label->setString(text);
    if (auto* label = dynamic_cast<eng::Label*>(number)) label->setString(text);
    node_->setVisible(true);
}
