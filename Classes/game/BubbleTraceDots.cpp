/*
 * Keeps a fixed set of aim dots alive between aims: fill reads them hidden onto a layer, show
 * moves them along a path counted back from its end, and hideBubbleTrace hides them without
 * dropping them. Until fill has run, show has nothing to place.
 */
#include "Classes/game/BubbleTraceDots.h"

#include "Classes/frame/Utils.h"
#include "Classes/game/GameBubbleManager.h"
#include "engine/base/Log.h"

size_t BubbleTraceDots::fill(eng::Node* layer) {
    for (auto& dot : dots_) dot->removeFromParent();
    dots_.clear();
    for (int i = 0; i < kDotCount; ++i) {
        auto* dot = dynamic_cast<GameBubbleManager*>(Utils::readNodeFromLayout(kLayoutFile, 0, 0));
        if (!dot) {
            eng::logFormat(eng::LogLevel::Error, "BubbleTraceDots", "%s has no %s root", kLayoutFile,
                           GameBubbleManager::kLayoutClassName);
            break;
        }
        dot->setScale(kDotScale);
        dot->setVisible(false);
        if (layer) layer->addChild(dot);
        dots_.emplace_back(dot);
    }
    return dots_.size();
}

void BubbleTraceDots::show(const std::vector<eng::Vec2>& path, int colour) {
    const int m = static_cast<int>(path.size());
    for (int i = 0; i < static_cast<int>(dots_.size()); ++i) {
        GameBubbleManager* dot = dots_[i].get();
        // With five points, dots 0 to 3 take points 3, 2, 1 and 0; dot 4 gets -1 and is hidden, so
        // nothing remains from a longer earlier path.
        const int at = m - 2 - i;
        if (at < 0) {
            dot->setVisible(false);
            continue;
        }
        dot->setPosition(path[at]);
        dot->setVisible(true);
        if (dot->getBubbleColor() != colour) dot->changeColor(colour);
    }
}

void BubbleTraceDots::hideBubbleTrace() {
    for (auto& dot : dots_) dot->setVisible(false);
}

size_t BubbleTraceDots::visibleCount() const {
    size_t n = 0;
    for (const auto& dot : dots_) n += dot->isVisible() ? 1 : 0;
    return n;
}
