#include "Classes/game/ColorBlindMarks.h"

#include <string>

#include "engine/layout/TimelineManager.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

bool shown = false;

const char* const kColourNames[] = {"yellow", "blue", "red"};

/// One kind of bubble picture: the plain and the marked frame name of a colour.
struct Family {
    std::string (*plain)(const std::string& colour);
    std::string (*marked)(const std::string& colour);
};

const Family kFamilies[] = {
    {[](const std::string& c) { return "bubble_" + c + ".png"; },
     [](const std::string& c) { return "bubble_" + c + "_mark.png"; }},
    {[](const std::string& c) { return "bubble_" + c + "_small.png"; },
     [](const std::string& c) { return "bubble_" + c + "_small_mark.png"; }},
    // Trace dots share one white frame tinted per colour, so the plain frame is the same for all.
    {[](const std::string&) { return std::string("bubble_trace.png"); },
     [](const std::string& c) { return "bubble_trace_" + c + "_mark.png"; }},
};

bool isFrame(const eng::SpriteFrame* frame, const std::string& name) {
    return frame && frame == eng::SpriteFrameCache::instance().findSpriteFrame(name);
}

void applyToSprite(eng::Sprite* sprite, const std::string& colour, eng::TimelineManager* timelines) {
    const eng::SpriteFrame* frame = sprite->getSpriteFrame();
    if (!frame) return;
    for (const Family& family : kFamilies) {
        bool member = false;
        for (const char* any : kColourNames)
            member = member || isFrame(frame, family.plain(any)) || isFrame(frame, family.marked(any));
        if (!member) continue;
        const std::string want = shown ? family.marked(colour) : family.plain(colour);
        if (eng::SpriteFrame* next = eng::SpriteFrameCache::instance().findSpriteFrame(want)) {
            sprite->setSpriteFrame(next);
            // The layout's timelines put their own picture back when they restart unless told this is
            // the picture to go back to.
            if (timelines) timelines->rebaseNode(sprite, eng::TimelineProperty::Frame);
        }
        return;
    }
}

void walk(eng::Node* node, const std::string& colour, eng::TimelineManager* timelines) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) applyToSprite(sprite, colour, timelines);
    for (eng::Node* child : node->getChildren()) walk(child, colour, timelines);
}

}  // namespace

void ColorBlindMarks::setShown(bool on) {
    shown = on;
    if (on) eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
}

bool ColorBlindMarks::isShown() {
    return shown;
}

void ColorBlindMarks::apply(eng::Node* root, int colour) {
    if (!root || colour < 1 || colour > 3) return;
    walk(root, kColourNames[colour - 1], dynamic_cast<eng::TimelineManager*>(root->getUserObject()));
}
