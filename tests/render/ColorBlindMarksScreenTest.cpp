// The play field with the colour-blind marks on, drawn by the real renderer: every bubble on the field,
// at the shooter, in the next-bubble preview and along the dotted aim shows the shape of its colour, and
// switching the marks off gives every one its plain picture back. The picture is written beside the test
// (game_colorblind_marks.png) for a look.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/frame/Scenes.h"
#include "Classes/game/BubbleTraceDots.h"
#include "Classes/game/ColorBlindMarks.h"
#include "Classes/game/GameBubbleEffectManager.h"
#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/gamelayer.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/render/GameScreenStage.h"

namespace {

const char* const kColours[] = {"yellow", "blue", "red"};

/// The name of `frame` among the bubble pictures, or "" when it is none of them.
std::string bubbleFrameName(const eng::SpriteFrame* frame) {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    for (const char* c : kColours) {
        const std::string colour = c;
        for (const std::string& name :
             {"bubble_" + colour + ".png", "bubble_" + colour + "_mark.png",
              "bubble_" + colour + "_small.png", "bubble_" + colour + "_small_mark.png",
              "bubble_trace_" + colour + "_mark.png"})
            if (frame && cache.findSpriteFrame(name) == frame) return name;
    }
    if (frame && cache.findSpriteFrame("bubble_trace.png") == frame) return "bubble_trace.png";
    return "";
}

std::string spriteFrameOf(eng::Node* node) {
    for (eng::Node* child : node->getChildren())
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) {
            const std::string name = bubbleFrameName(sprite->getSpriteFrame());
            if (!name.empty()) return name;
        }
    return "";
}

class ColorBlindMarksScreen : public render_testing::GameScreenStage {
  protected:
    void TearDown() override {
        ColorBlindMarks::setShown(false);
        GameScreenStage::TearDown();
    }
    /// The frame names shown by the field's bubbles, the two at the shooter, the preview and the dots.
    std::set<std::string> shownFrames(gamelayer* layer) {
        std::set<std::string> names;
        for (GameBubbleManager* b : layer->bubbleField()->field()) names.insert(spriteFrameOf(b));
        names.insert(spriteFrameOf(layer->bubbleQueue()->current()));
        names.insert(spriteFrameOf(layer->bubbleQueue()->next()));
        if (GameBubbleEffectManager* preview = layer->bubbleQueue()->nextAppear())
            names.insert(spriteFrameOf(preview));
        for (size_t i = 0; i < layer->traceDots().size(); ++i)
            if (layer->traceDots().at(i)->isVisible()) names.insert(spriteFrameOf(layer->traceDots().at(i)));
        return names;
    }
};

TEST_F(ColorBlindMarksScreen, EveryBubbleDotAndPreviewShowsTheShapeOfItsColour) {
    gamelayer* layer = enterTimedGame();
    ASSERT_NE(layer, nullptr);
    layer->setColorBlindMarks(true);
    step(160);  // past the 3-2-1, so nothing covers the field
    // Aim a little to the left with the keys, so the dotted line shows.
    director().keypadDispatcher().dispatchKeyDown(eng::Key::Left, eng::kKeyboardDevice);
    step(12);
    director().keypadDispatcher().dispatchKeyUp(eng::Key::Left, eng::kKeyboardDevice);
    step(2);
    ASSERT_GT(layer->traceDots().visibleCount(), 0u);
    ASSERT_NE(layer->bubbleQueue()->nextAppear(), nullptr);

    const std::set<std::string> marked = shownFrames(layer);
    for (const std::string& name : marked) EXPECT_NE(name.find("_mark.png"), std::string::npos) << name;
    // The field holds all three colours, so all three marks are on screen, and so is a marked dot.
    for (const char* colour : kColours)
        EXPECT_TRUE(marked.count(std::string("bubble_") + colour + "_mark.png")) << colour;
    bool markedDot = false;
    for (const std::string& name : marked) markedDot = markedDot || name.rfind("bubble_trace_", 0) == 0;
    EXPECT_TRUE(markedDot);
    EXPECT_TRUE(renderer_.saveScreenshot("game_colorblind_marks.png"));

    layer->setColorBlindMarks(false);
    step(1);
    for (const std::string& name : shownFrames(layer))
        EXPECT_EQ(name.find("_mark.png"), std::string::npos) << name;
}

}  // namespace
