// The frame-statistics overlay a developer build turns on (Director::setDisplayStats): the frames per
// second of real time, the milliseconds a frame took to update and draw, and the nodes on the stage, in
// a small label on a dark band at the bottom left of the design area, readable over any screen. The figures
// are averaged over kFramesPerRefresh frames and shown until the next refresh. Main thread only.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace eng {

class Node;

class FrameStats {
  public:
    static constexpr int kFramesPerRefresh = 30;

    FrameStats();

    /// One frame is done: it took `workSeconds` to update and draw, and ended at `nowSeconds` of a
    /// steady clock; `stage` is the running scene (null for none).
    void frameDone(double workSeconds, double nowSeconds, const Node* stage);
    /// Draws the label over whatever the frame drew.
    void draw(Renderer& renderer);
    /// What the label shows ("" before the first refresh).
    const std::string& text() const;

    /// The nodes of the tree under `root`, itself included.
    static int countNodes(const Node* root);

  private:
    RefPtr<LayerColor> band_;  // holds the label
    RefPtr<Label> label_;
    int frames_ = 0;
    double work_ = 0;
    double since_ = -1;  // when the current period began
};

}  // namespace eng
