#include "engine/scene/FrameStats.h"

#include <cstdio>

#include "engine/scene/Node.h"

namespace eng {

FrameStats::FrameStats() : label_(Label::create("", "", 18)) {
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(Vec2(6, 4));
    label_->setColor(Color3B(255, 255, 0));
}

void FrameStats::frameDone(double workSeconds, double nowSeconds, const Node* stage) {
    if (since_ < 0) since_ = nowSeconds - workSeconds;
    ++frames_;
    work_ += workSeconds;
    if (frames_ < kFramesPerRefresh) return;
    const double elapsed = nowSeconds - since_;
    char text[96];
    std::snprintf(text, sizeof text, "%.1f fps  %.2f ms  %d nodes", elapsed > 0 ? frames_ / elapsed : 0.0,
                  work_ * 1000.0 / frames_, countNodes(stage));
    label_->setString(text);
    frames_ = 0;
    work_ = 0;
    since_ = nowSeconds;
}

void FrameStats::draw(Renderer& renderer) {
    if (!label_->getString().empty()) label_->visit(renderer, VisitState());
}

const std::string& FrameStats::text() const {
    return label_->getString();
}

int FrameStats::countNodes(const Node* root) {
    if (!root) return 0;
    int n = 1;
    for (const Node* child : root->getChildren()) n += countNodes(child);
    return n;
}

}  // namespace eng
