/*
 * Builds a single scene out of captioned bands of sample nodes, stacked from the top of the 640 by
 * 960 design area to the bottom. createGalleryScene loads the sprite sheets, then hands the scene
 * to each add helper in turn, and each helper attaches its nodes straight to that root at fixed
 * design points. Nothing is kept between calls: motion comes from actions running on the nodes,
 * and the click count lives in the button's callback.
 */
#include "platform/desktop/Gallery.h"

#include <string>

#include "engine/action/Actions.h"
#include "engine/scene/ClippingLayer.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace host {
namespace {

using namespace eng;

constexpr const char* kFont = "font/NanumGothicBold.ttf";

// The anchor at the left middle makes `at` the left end of the text, so captions of different
// lengths line up. The label is returned because addButton rewrites its text later; the other
// callers ignore it.
Label* caption(Node* parent, const std::string& text, Vec2 at) {
    Label* label = Label::create(text, kFont, 20);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(at);
    label->setColor(Color3B(250, 236, 200));
    parent->addChild(label);
    return label;
}

/// Bubbles of the three colours, one rotated, one scaled, one faded, one tinted through its parent.
void addTransforms(Node* root) {
    caption(root, "sprites: rotate, scale, fade, cascade", Vec2(24, 880));
    const char* frames[] = {"bubble_yellow.png", "bubble_blue.png", "bubble_red.png"};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(frames[i]);
        // Centres fall at x = 70, 150 and 230, which leaves the rest of the row for the
        // single-effect samples below.
        s->setPosition(Vec2(70.0f + 80 * i, 820));
        root->addChild(s);
    }
    Sprite* rotated = Sprite::createWithSpriteFrameName("bubble_blue.png");
    rotated->setPosition(Vec2(330, 820));
    rotated->setRotation(30);
    // The turn is relative, so it adds to the 30 degrees set above and is back at that angle every
    // 2 seconds, or 120 frames at 1/60 s. A picture of this sprite therefore depends on the frame
    // it is taken at.
    rotated->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    root->addChild(rotated);

    Sprite* scaled = Sprite::createWithSpriteFrameName("bubble_red.png");
    scaled->setPosition(Vec2(420, 820));
    // Unequal factors, 30% wider and 20% flatter, show that the two axes scale independently.
    scaled->setScale(1.3f, 0.8f);
    root->addChild(scaled);

    Sprite* faded = Sprite::createWithSpriteFrameName("bubble_yellow.png");
    faded->setPosition(Vec2(510, 820));
    faded->setOpacity(110);
    root->addChild(faded);

    // A tinted, half-transparent parent: its colour and opacity cascade to both children.
    Node* tinted = Node::create();
    tinted->setPosition(Vec2(580, 820));
    tinted->setColor(Color3B(120, 255, 120));
    tinted->setOpacity(200);
    Sprite* a = Sprite::createWithSpriteFrameName("bubble_blue.png");
    a->setScale(0.6f);
    // Child positions are relative to the parent: (-14, 14) under a parent at (580, 820) lands at
    // (566, 834).
    a->setPosition(Vec2(-14, 14));
    Sprite* b = Sprite::createWithSpriteFrameName("bubble_red.png");
    b->setScale(0.6f);
    b->setPosition(Vec2(14, -14));
    tinted->addChild(a);
    tinted->addChild(b);
    root->addChild(tinted);
}

/// Two nested clipping layers: the inner one is partly outside the outer, so only the overlap shows.
void addClipping(Node* root) {
    caption(root, "nested clipping", Vec2(24, 740));
    ClippingLayer* outer = ClippingLayer::create(Color4B(40, 60, 110, 255), 260, 180);
    outer->setPosition(Vec2(24, 540));
    outer->setUseBackgroundColor(true);
    root->addChild(outer);

    LayerColor* stripe = LayerColor::create(Color4B(255, 140, 60, 255), 400, 40);
    // The stripe is wider than the outer clip and starts left of it, running from -60 to 340
    // before rotation against a width of 260, so both of its ends get cut.
    stripe->setPosition(Vec2(-60, 70));
    stripe->setRotation(-20);
    outer->addChild(stripe);

    ClippingLayer* inner = ClippingLayer::create(Color4B(230, 230, 255, 255), 160, 120);
    // In the outer layer's space the inner one reaches x = 160 + 160 = 320 and y = 100 + 120 =
    // 220, while the outer ends at 260 and 180. That leaves an overlap of 100 by 80.
    inner->setPosition(Vec2(160, 100));
    inner->setUseBackgroundColor(true);
    outer->addChild(inner);
    for (int i = 0; i < 4; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(i % 2 ? "bubble_red.png" : "bubble_yellow.png");
        // The bubbles climb diagonally from (20, 30) to (152, 78). The last two have their centres
        // beyond the outer layer's right edge (160 + 108 = 268 against 260), although they are
        // inside the inner layer.
        s->setPosition(Vec2(20.0f + 44 * i, 30.0f + 16 * i));
        inner->addChild(s);
    }
    // A scaled parent shrinks the clip with it.
    Node* shrink = Node::create();
    shrink->setPosition(Vec2(330, 540));
    shrink->setScale(0.5f);
    root->addChild(shrink);
    ClippingLayer* scaledClip = ClippingLayer::create(Color4B(90, 40, 90, 255), 500, 360);
    // At half scale the 500 by 360 clip covers 250 by 180 on the stage, close to the size of the
    // outer layer beside it.
    scaledClip->setUseBackgroundColor(true);
    shrink->addChild(scaledClip);
    Sprite* big = Sprite::createWithSpriteFrameName("bubble_blue.png");
    big->setScale(6);
    // The centre sits 20 units from the right and top edges of the clip, so a bubble enlarged six
    // times is cut by both.
    big->setPosition(Vec2(480, 340));
    scaledClip->addChild(big);
}

/// Labels in both languages, a bitmap-font number and a scale-9 panel around them.
void addTexts(Node* root) {
    caption(root, "labels, bitmap font, scale-9", Vec2(24, 500));
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("popup_bg.png");
    panel->setPreferredSize(Size(592, 190));
    // With the anchor at the lower left, the panel spans x from 24 to 616 and y from 290 to 480,
    // leaving equal side margins. The labels are added to the root after it, not to the panel, so
    // they use stage coordinates and draw on top.
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(Vec2(24, 290));
    root->addChild(panel);

    Label* english = Label::create("Climb the tower, pop the bubbles!", kFont, 28);
    english->setPosition(Vec2(320, 440));
    english->setColor(Color3B(70, 40, 20));
    root->addChild(english);
    Label* korean = Label::create("버블을 터뜨려 탑을 올라가세요", kFont, 28);
    korean->setPosition(Vec2(320, 395));
    korean->setColor(Color3B(160, 50, 40));
    root->addChild(korean);
    Label* wrapped = Label::create("A long text wraps inside its box and stays centred on every line.", kFont,
                                   18, Size(360, 0), TextAlign::Center);
    wrapped->setPosition(Vec2(220, 335));
    wrapped->setColor(Color3B(60, 60, 60));
    root->addChild(wrapped);
    LabelBMFont* number = LabelBMFont::create("12,345", "font/number_gold.fnt");
    number->setPosition(Vec2(500, 335));
    root->addChild(number);
}

/// A button whose label counts the clicks.
void addButton(Node* root) {
    caption(root, "button (click it)", Vec2(24, 250));
    Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("button_dial_01.png");
    Label* title = Label::create("Press", kFont, 30);
    ControlButton* button = ControlButton::create(title, background);
    button->setPreferredSize(Size(240, 90));
    button->setPosition(Vec2(320, 195));
    root->addChild(button);
    // The button's right edge is at 320 + 120 = 440, so the counter starts 20 units clear of it.
    Label* counter = caption(root, "clicks: 0", Vec2(460, 195));
    // The count must outlive this function, since the callback runs on later clicks; the lambda's
    // copy of the shared pointer keeps it alive. It is incremented before printing, so the first
    // click shows 1.
    auto clicks = std::make_shared<int>(0);
    button->addTargetWithActionForControlEvents(
        [counter, clicks](Ref*, unsigned) { counter->setString("clicks: " + std::to_string(++*clicks)); },
        ControlButton::TouchUpInside);

    Sprite* bouncing = Sprite::createWithSpriteFrameName("bubble_yellow.png");
    bouncing->setScale(0.5f);
    bouncing->setPosition(Vec2(80, 22));
    // The two moves cancel out, so the sprite travels from x = 80 to 560 and back once a second
    // without drifting. Each leg starts fast and slows towards its end.
    bouncing->runAction(
        RepeatForever::create(Sequence::create({EaseSineOut::create(MoveBy::create(0.5f, Vec2(480, 0))),
                                                EaseSineOut::create(MoveBy::create(0.5f, Vec2(-480, 0)))})));
    root->addChild(bouncing);
}

/// A strip of generated game art from several sheets, scaled down to fit one row.
void addArt(Node* root) {
    caption(root, "generated art", Vec2(24, 128));
    // Each frame carries its own scale, so pictures of different sizes fit the fixed spacing of
    // the row.
    struct Item {
        const char* frame;
        float scale;
    };
    const Item items[] = {{"mon_01_01.png", 0.38f},  {"mon_37_03.png", 0.38f}, {"char_01_stay.png", 0.45f},
                          {"creature_13.png", 0.6f}, {"fruit_07.png", 0.7f},   {"mtype_S.png", 0.9f},
                          {"icon_jewel.png", 1.0f},  {"gold.png", 1.0f},       {"text_ok.png", 0.9f}};
    // Nine items 68 apart put the last centre at 50 + 8 * 68 = 594. A tenth would land at 662,
    // outside the 640-wide design area.
    float x = 50;
    for (const Item& item : items) {
        Sprite* s = Sprite::createWithSpriteFrameName(item.frame);
        s->setScale(item.scale);
        s->setPosition(Vec2(x, 70));
        root->addChild(s);
        x += 68;
    }
}

}  // namespace

Scene* createGalleryScene() {
    // The sheets have to be in the cache before the helpers run, because those create their
    // sprites by frame name alone.
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("game/bubbles.plist");
    frames.addSpriteFramesWithFile("ui/common/common.plist");
    for (const char* sheet :
         {"char/mon_BC_01_all_default.plist", "char/mon_BC_02_all_default.plist", "char/characters.plist",
          "char/creatures.plist", "fruit/fruits.plist", "resen/lang_popupbutton_text_default.plist"})
        frames.addSpriteFramesWithFile(sheet);

    Scene* scene = Scene::create();
    LayerColor* background = LayerColor::create(Color4B(34, 28, 54, 255));
    // The negative order keeps the backdrop behind the title and the samples, which use the
    // default order.
    scene->addChild(background, -1);
    Label* title = Label::create("bubbleclimb engine gallery", kFont, 34);
    title->setPosition(Vec2(320, 930));
    title->setColor(Color3B(255, 214, 90));
    scene->addChild(title);
    addTransforms(scene);
    addClipping(scene);
    addTexts(scene);
    addButton(scene);
    addArt(scene);
    return scene;
}

}  // namespace host
