#include "engine/scene/FrameStats.h"

#include <cstdio>

#include "engine/scene/Node.h"

namespace eng {

namespace {
constexpr float kPadding = 4;
}

FrameStats::FrameStats()
    : band_(LayerColor::create(Color4B(0, 0, 0, 160))), label_(Label::create("", "", 18)) {
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(Vec2(kPadding, kPadding));
    label_->setColor(Color3B(255, 255, 0));
    band_->setPosition(Vec2(0, 0));
    band_->addChild(label_.get());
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
    const Size& size = label_->getContentSize();
    band_->setContentSize(Size(size.width + 2 * kPadding, size.height + 2 * kPadding));
    frames_ = 0;
    work_ = 0;
    since_ = nowSeconds;
}

void FrameStats::draw(Renderer& renderer) {
    if (!label_->getString().empty()) band_->visit(renderer, VisitState());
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
