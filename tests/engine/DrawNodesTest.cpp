// The drawing nodes on a recording renderer: where quads land, what colour and clip they carry, and
// how missing or broken resources show up. Fixtures live in tests/fixtures/draw (a 128 x 64 sheet,
// a 96 x 32 digit font); broken inputs are written per test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/scene/ClippingLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TestSupport.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;
using Call = NullRenderer::DrawCall;

namespace {

// Compares within a thousandth, since positions pass through float transforms. The trace puts the
// label what beside any failure, which tells apart the many calls made from loops.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what = "") {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

/// Missing names are reported once per process; a fresh name per use keeps repeated runs honest.
std::string freshName(const std::string& stem) {
    // Static, so the number keeps rising when the tests are repeated in one process; a stem "a"
    // might give "a_1.png" in one run and "a_7.png" in the next.
    static int counter = 0;
    return stem + "_" + std::to_string(++counter) + ".png";
}

// A stage whose resources come from the fixture folder, with every draw cache empty before and after.
class DrawFixture : public testing_support::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        savedPaths_ = FileUtils::instance().searchPaths();
        // Replaces the list, so only the fixture folder is searched; tests that write their own
        // files add their folder to it afterwards.
        FileUtils::instance().setSearchPaths({BC_TEST_FIXTURES});
        // Drops what earlier tests may have cached, so sheets, fonts and textures are loaded
        // through this fixture's paths and renderer.
        purgeCaches();
    }
    void TearDown() override {
        StageFixture::TearDown();
        purgeCaches();  // the textures point at this fixture's renderer
        FileUtils::instance().setSearchPaths(savedPaths_);
    }
    // Frames and fonts are built on textures, so those two caches are emptied before the texture
    // cache.
    static void purgeCaches() {
        SpriteFrameCache::instance().removeSpriteFrames();
        LabelBMFont::purgeCachedData();
        TextureCache::instance().removeAllTextures();
    }
    void loadSheet() {
        // A failed ASSERT returns from this helper only, so the calling test goes on to its next
        // line.
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("draw/sheet.plist"));
    }
    // Draws one frame and returns a copy of its draw calls, in drawing order. The copy stays valid
    // for the caller when later frames are drawn.
    std::vector<Call> drawFrame() {
        director().drawScene();
        return renderer_.calls();
    }

    // The process-wide search paths as they were before the test; TearDown puts them back for
    // whatever runs next.
    std::vector<std::string> savedPaths_;
};

using SpriteTest = DrawFixture;
using SpriteSheetTest = DrawFixture;
using DrawTest = DrawFixture;
using ClippingTest = DrawFixture;
using LabelTest = DrawFixture;
using LabelBMFontTest = DrawFixture;
using Scale9Test = DrawFixture;

}  // namespace

// Texture coordinates ---------------------------------------------------------------------------------------

TEST(SpriteFrameTest, TexCoordsOfUprightAndRotatedFrames) {
    // The 100 x 50 size makes the divisors differ per axis, so a mix-up of x and y shows in the
    // results. No real image is needed, because only the size enters the arithmetic.
    RefPtr<Texture2D> tex = make<Texture2D>("t", BackendTexture{nullptr, 100, 50}, nullptr);
    struct Case {
        const char* what;
        Rect rect;
        bool rotated;
        Rect sub;
        Vec2 bl, br, tr, tl;
    };
    // Texture v grows downwards. For "upright", u runs from 10/100 to 30/100 and v from 5/50 at
    // the top to 15/50 at the bottom. "upright sub" starts 5 further right and is 10 x 5, which
    // gives u 0.15 to 0.25 and v 0.1 to 0.2. In "rotated sub" the top 5 rows of the upright
    // picture are the right 5 columns of the stored one, x 15..20, and its 10 columns are the
    // stored rows y 5..15, hence v 0.1 to 0.3.
    const Case cases[] = {
        {"upright",
         Rect(10, 5, 20, 10),
         false,
         Rect(0, 0, 20, 10),
         {0.1f, 0.3f},
         {0.3f, 0.3f},
         {0.3f, 0.1f},
         {0.1f, 0.1f}},
        {"upright sub",
         Rect(10, 5, 20, 10),
         false,
         Rect(5, 0, 10, 5),
         {0.15f, 0.2f},
         {0.25f, 0.2f},
         {0.25f, 0.1f},
         {0.15f, 0.1f}},
        // 20 x 10 upright, stored clockwise as 10 wide x 20 tall at (10, 5): the upright top edge runs down
        // the stored region's right side.
        {"rotated",
         Rect(10, 5, 20, 10),
         true,
         Rect(0, 0, 20, 10),
         {0.1f, 0.1f},
         {0.1f, 0.5f},
         {0.2f, 0.5f},
         {0.2f, 0.1f}},
        {"rotated sub",
         Rect(10, 5, 20, 10),
         true,
         Rect(0, 0, 10, 5),
         {0.15f, 0.1f},
         {0.15f, 0.3f},
         {0.2f, 0.3f},
         {0.2f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A zero offset and an original size equal to the rect mean nothing is trimmed, so only
        // the rect and the rotation decide the result.
        RefPtr<SpriteFrame> frame = make<SpriteFrame>(tex.get(), c.rect, c.rotated, Vec2(), c.rect.size);
        Vec2 uv[4];
        frame->texCoords(c.sub, uv);
        // texCoords fills its array in this order: bottom left, bottom right, top right, top left.
        const Vec2 expected[4] = {c.bl, c.br, c.tr, c.tl};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(uv[i].x, expected[i].x, 1e-5) << "corner " << i;
            EXPECT_NEAR(uv[i].y, expected[i].y, 1e-5) << "corner " << i;
        }
    }
}

// Sprites --------------------------------------------------------------------------------------------------

TEST_F(SpriteTest, QuadFollowsPositionAnchorScaleRotation) {
    loadSheet();
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        float parentScale;
        Rect expected;
    };
    // "block.png" is 40 x 20, placed at (100, 200) in a parent at (10, 10).
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, 1, Rect(90, 200, 40, 20)},
        {"corner anchor", {0, 0}, 1, 1, 0, 1, Rect(110, 210, 40, 20)},
        {"scaled", {0.5f, 0.5f}, 2, 3, 0, 1, Rect(70, 180, 80, 60)},
        {"mirrored by scale", {0, 0}, -1, 1, 0, 1, Rect(70, 210, 40, 20)},
        {"rotated 90 clockwise", {0, 0}, 1, 1, 90, 1, Rect(110, 170, 20, 40)},
        {"parent scaled", {0, 0}, 1, 1, 0, 2, Rect(210, 410, 80, 40)},
    };
    // The sprite's anchor lands at (110, 210) unless the parent is scaled. With a centre anchor
    // the left edge is 110 - 20 = 90 and the bottom 210 - 10 = 200. A scale of -1 makes the 40
    // extend left, from 110 to 70. Turned 90 degrees clockwise, the width points down, from 210 to
    // 170, and the height points right. A parent scale of 2 doubles the position but not the
    // parent's own offset: 10 + 2 * 100 = 210.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        parent->setPosition(10, 10);
        parent->setScale(c.parentScale);
        Sprite* sprite = Sprite::createWithSpriteFrameName("block.png");
        sprite->setPosition(100, 200);
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setRotation(c.rotation);
        parent->addChild(sprite);
        scene()->addChild(parent);
        std::vector<Call> calls = drawFrame();
        // The plain Node draws nothing, so the single call belongs to the sprite.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].texture, "draw/sheet.png");
        EXPECT_EQ(calls[0].vertexCount, 4u);
        expectRect(calls[0].bounds, c.expected);
        // The scene is reused by each row, so a leftover sprite would add a second call to the
        // next one.
        scene()->removeAllChildren();
    }
}

TEST_F(SpriteTest, TrimmedFrameKeepsItsUntrimmedSize) {
    loadSheet();
    // "trimmed.png": 20 x 10 of a 40 x 30 original, its centre 4 right and 2 down of the original's.
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    sprite->setAnchorPoint(Vec2());
    scene()->addChild(sprite);
    // Layout works with the original 40 x 30; only the drawn quad shrinks to the stored 20 x 10.
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    std::vector<Call> calls = drawFrame();
    ASSERT_EQ(calls.size(), 1u);
    // The original's centre is (20, 15). Moved 4 right and 2 down it is (24, 13), and half of 20 x
    // 10 less gives the corner (14, 8).
    expectRect(calls[0].bounds, Rect(14, 8, 20, 10), "as stored");
    sprite->setFlipX(true);
    sprite->setFlipY(true);
    calls = drawFrame();
    ASSERT_EQ(calls.size(), 1u);
    // A flip mirrors the trim offset as well as the picture: the centre moves to (16, 17), so the
    // corner becomes (6, 12).
    expectRect(calls[0].bounds, Rect(6, 12, 20, 10), "flipped both ways");
}

TEST_F(DrawTest, OrderFollowsZWithNegativeChildrenFirst) {
    loadSheet();
    // Each node sits at its own x, so the order of the draw calls tells who drew when.
    auto spriteAt = [](float x) {
        Sprite* s = Sprite::createWithSpriteFrameName("block.png");
        s->setAnchorPoint(Vec2());
        s->setPosition(x, 0);
        return s;
    };
    // The children are added out of z order on purpose, so that insertion order alone could not
    // give the expected result.
    Sprite* parent = spriteAt(0);
    parent->addChild(spriteAt(300), 2);   // parent-relative x: world = 300
    parent->addChild(spriteAt(100), -1);  // drawn before the parent
    parent->addChild(spriteAt(200), 0);
    parent->addChild(spriteAt(400), 0);  // same z: insertion order
    parent->addChild(spriteAt(500), -5);
    scene()->addChild(parent);
    std::vector<Call> calls = drawFrame();
    std::vector<float> xs;
    for (const Call& c : calls) xs.push_back(c.bounds.origin.x);
    // z -5 and -1 come first, then the parent at x 0, then the two z 0 children in insertion
    // order, then z 2. The values are whole numbers, so exact float comparison works.
    EXPECT_EQ(xs, (std::vector<float>{500, 100, 0, 200, 400, 300}));
}

TEST_F(DrawTest, ColourAndOpacityCascade) {
    loadSheet();
    Sprite* parent = Sprite::createWithSpriteFrameName("block.png");
    parent->setColor(Color3B(200, 100, 50));
    parent->setOpacity(128);
    Sprite* child = Sprite::createWithSpriteFrameName("block.png");
    child->setColor(Color3B(128, 255, 255));
    child->setOpacity(128);
    Label* label = Label::create("x", "", 20);
    label->setColor(Color3B(0, 255, 0));  // baked into the text; the quad carries the ancestors' tint
    parent->addChild(child);
    parent->addChild(label);
    scene()->addChild(parent);
    std::vector<Call> calls = drawFrame();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].color, Color4B(200, 100, 50, 128));
    // Each channel is multiplied by the parent's and divided by 255: red 128 * 200 / 255 is 100
    // and opacity 128 * 128 / 255 is 64, fractions dropped.
    EXPECT_EQ(calls[1].color, Color4B(100, 100, 50, 64));
    // The label's own green must not appear here, or it would be applied twice: once in the
    // rendered text and again by the quad.
    EXPECT_EQ(calls[2].color, Color4B(200, 100, 50, 128));

    // With both cascades off, the child shows just its own values, and the label's quad turns
    // plain white because its colour is already in the text.
    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    calls = drawFrame();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].color, Color4B(128, 255, 255, 128));
    EXPECT_EQ(calls[2].color, Color4B(255, 255, 255, 255));
}

TEST_F(SpriteTest, PlaceholdersForMissingResourcesLogOnce) {
    const std::string frameName = freshName("draw/no_such_frame");
    const std::string imageName = freshName("draw/no_such_image");
    const std::string sheetImage = freshName("ghost_sheet_missing");
    TempDir dir;
    // This sheet is well formed and only its image is absent, so the frame exists and the
    // placeholder can take the frame's 30 x 20 instead of the default 64 x 64.
    dir.write("ghost.plist",
              R"({"texture": ")" + sheetImage + R"(", "frames": {"ghost.png": {"rect": [0, 0, 30, 20]}}})");
    FileUtils::instance().addSearchPath(dir.path());
    struct Case {
        const char* what;
        std::function<Sprite*()> make;
        std::string logged;  // the name the one log line carries
        Size size;
    };
    // The last row loads the sheet inside its lambda, so loading and any message it causes happen
    // while that row's LogCapture is alive.
    const Case cases[] = {
        {"missing frame", [&] { return Sprite::createWithSpriteFrameName(frameName); }, frameName,
         Size(64, 64)},
        {"missing image", [&] { return Sprite::create(imageName); }, imageName, Size(64, 64)},
        {"sheet with a missing image",
         [] {
             SpriteFrameCache::instance().addSpriteFramesWithFile("ghost.plist");
             return Sprite::createWithSpriteFrameName("ghost.png");
         },
         sheetImage, Size(30, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One capture per row, so the counts below start from zero each time.
        LogCapture log;
        Sprite* sprite = c.make();
        sprite->setAnchorPoint(Vec2());
        scene()->addChild(sprite);
        EXPECT_TRUE(sprite->isPlaceholder());
        EXPECT_EQ(sprite->getContentSize(), c.size);
        // Ten frames of drawing show that the message is tied to the missing name and is not
        // repeated per frame.
        stepFrames(10);
        Sprite* again = c.make();  // a second user of the same name stays quiet too
        scene()->addChild(again);
        stepFrames(10);
        std::vector<Call> calls = renderer_.calls();
        ASSERT_EQ(calls.size(), 2u);
        // Only the first sprite has its anchor at the corner, so only its rectangle starts at (0,
        // 0).
        expectRect(calls[0].bounds, Rect(0, 0, c.size.width, c.size.height));
        EXPECT_EQ(log.count(c.logged), 1u) << log.joined();
        // Counted apart from the name, so that a second warning worded without the name would fail
        // the test too.
        EXPECT_EQ(log.countAtLeast(LogLevel::Warn), 1u) << log.joined();
        scene()->removeAllChildren();
    }
}

// Texture cache -----------------------------------------------------------------------------------------

TEST_F(DrawTest, TextureCacheSizesFromHeaderWithoutRendererAndPurgesUnused) {
    TextureCache& cache = TextureCache::instance();
    // Without a renderer nothing can be uploaded: the size comes from the image file, and the
    // texture is a real entry, not a placeholder, with a null backend handle.
    director().setRenderer(nullptr);
    Texture2D* measured = cache.addImage("draw/sheet.png");
    EXPECT_EQ(measured->pixelsWide(), 128);
    EXPECT_EQ(measured->pixelsHigh(), 64);
    EXPECT_FALSE(measured->isPlaceholder());
    EXPECT_EQ(measured->backend().handle, nullptr);
    // The same pointer shows that a second request is answered from the cache while still no
    // renderer is set.
    EXPECT_EQ(cache.addImage("draw/sheet.png"), measured);

    director().setRenderer(&renderer_);
    // The RefPtr matters beyond this line: it keeps the sprite, and through it the sheet's
    // texture, in use when unused textures are removed below.
    RefPtr<Sprite> held = Sprite::create("draw/sheet.png");  // loaded again now that a renderer is there
    EXPECT_EQ(held->getContentSize(), Size(128, 64));
    cache.addImage("draw/digits.png");
    EXPECT_EQ(cache.textureCount(), 2u);
    // Nothing but the cache refers to digits.png, so it goes, while the sheet stays because held
    // uses it.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(cache.getTextureForKey("draw/sheet.png"), held->getTexture());
    EXPECT_EQ(cache.getTextureForKey("draw/digits.png"), nullptr);

    // A missing image is reported once per name, whether it is measured, loaded for real or purged meanwhile.
    const std::string missing = freshName("draw/never_there");
    LogCapture log;
    director().setRenderer(nullptr);
    EXPECT_TRUE(cache.addImage(missing)->isPlaceholder());
    director().setRenderer(&renderer_);
    // The name already has a placeholder from the call without a renderer. A size passed now still
    // takes effect, as the width of 30 in the next check shows.
    EXPECT_TRUE(cache.addImage(missing, Size(30, 20))->isPlaceholder());
    EXPECT_EQ(cache.addImage(missing)->pixelsWide(), 30) << "the caller's size, when it knows it";
    // Emptying the cache must not make the name count as new, so the record of reported names has
    // to outlive the cached textures.
    cache.removeAllTextures();
    cache.addImage(missing);
    EXPECT_EQ(log.count(missing), 1u) << log.joined();
}

// Sprite sheets ---------------------------------------------------------------------------------------

TEST_F(SpriteSheetTest, BrokenFilesLogOneErrorAndAddNothing) {
    TempDir dir;
    FileUtils::instance().addSearchPath(dir.path());
    struct Case {
        const char* file;
        const char* content;  // null: the file does not exist
    };
    // Each row breaks at another stage: no file, text that is not complete JSON, a top level that
    // is not an object, frames that are not an object, and a texture that is not a string.
    const Case cases[] = {
        {"missing.plist", nullptr},
        {"not_json.plist", "{\"texture\": \"a.png\", \"frames\": {"},
        {"array.plist", "[1, 2]"},
        {"frames_array.plist", R"({"texture": "draw/sheet.png", "frames": []})"},
        {"texture_number.plist", R"({"texture": 5, "frames": {"a.png": {"rect": [0, 0, 1, 1]}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.content) dir.write(c.file, c.content);
        LogCapture log;
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(c.file));
        // One error in total, and one line that names the file: a failure must not be reported
        // again by an outer caller.
        EXPECT_EQ(log.countAtLeast(LogLevel::Error), 1u) << log.joined();
        EXPECT_EQ(log.count(c.file), 1u) << log.joined();
        EXPECT_EQ(SpriteFrameCache::instance().frameCount(), 0u);
        // A failed sheet is not marked as loaded.
        EXPECT_FALSE(SpriteFrameCache::instance().isSheetLoaded(c.file));
    }
}

TEST_F(SpriteSheetTest, SkipsMalformedFramesAndLoadsOnce) {
    TempDir dir;
    FileUtils::instance().addSearchPath(dir.path());
    // One good frame among five that each break a different field: a rect given as text, a rect of
    // three numbers, a rotated flag as text, a one-number offset, and a frame that is no object at
    // all.
    dir.write("mixed.plist", R"({"texture": "draw/sheet.png", "frames": {
        "ok.png": {"rect": [0, 0, 4, 4]},
        "rect_text.png": {"rect": "0,0,4,4"},
        "short_rect.png": {"rect": [0, 0, 4]},
        "rotated_text.png": {"rect": [0, 0, 4, 4], "rotated": "yes"},
        "offset_bad.png": {"rect": [0, 0, 4, 4], "offset": [1]},
        "not_object.png": 7}})");
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    {
        // The block ends the capture before the later loads, so the count of 5 covers the first
        // load only, one error per bad frame.
        LogCapture log;
        EXPECT_TRUE(cache.addSpriteFramesWithFile("mixed.plist"));
        EXPECT_EQ(log.countAtLeast(LogLevel::Error), 5u) << log.joined();
        EXPECT_EQ(cache.frameCount(), 1u);
        ASSERT_NE(cache.findSpriteFrame("ok.png"), nullptr);
    }
    // A second load does not read the sheet again: a frame replaced meanwhile stays.
    RefPtr<SpriteFrame> mine = make<SpriteFrame>(nullptr, Rect(0, 0, 9, 9), false, Vec2(), Size(9, 9));
    cache.addSpriteFrame(mine.get(), "ok.png");
    EXPECT_TRUE(cache.addSpriteFramesWithFile("mixed.plist"));
    EXPECT_EQ(cache.findSpriteFrame("ok.png"), mine.get());

    loadSheet();
    // The sheet brings four frames of its own, which join the replaced "ok.png".
    EXPECT_EQ(cache.frameCount(), 5u);
    // Removal by file compares frames, not just names: the entry under "ok.png" is now mine, so it
    // survives although mixed.plist lists that name.
    cache.removeSpriteFramesFromFile("mixed.plist");  // "ok.png" is no longer the sheet's own: it stays
    EXPECT_EQ(cache.findSpriteFrame("ok.png"), mine.get());
    cache.removeSpriteFramesFromFile("draw/sheet.plist");
    EXPECT_EQ(cache.frameCount(), 1u);
}

// Clipping ----------------------------------------------------------------------------------------------

TEST_F(ClippingTest, NestedLayersIntersectAndRestore) {
    loadSheet();
    auto marker = [](float x, float y) {
        Sprite* s = Sprite::createWithSpriteFrameName("block.png");
        s->setAnchorPoint(Vec2());
        s->setPosition(x, y);
        return s;
    };
    ClippingLayer* outer = ClippingLayer::create(Color4B(0, 0, 0, 0), 200, 200);
    // In world terms the outer layer covers 100..300 on both axes and the inner 150..450. Their
    // overlap is 150..300, the 150 x 150 clip expected below.
    outer->setPosition(100, 100);
    ClippingLayer* inner = ClippingLayer::create(Color4B(0, 0, 0, 0), 300, 300);
    inner->setPosition(50, 50);
    inner->addChild(marker(0, 0));
    outer->addChild(inner);
    // z 1 puts this marker after the inner layer, so it shows whether the outer clip is put back
    // when the inner one ends.
    outer->addChild(marker(10, 10), 1);
    scene()->addChild(outer);
    scene()->addChild(marker(0, 0), 1);

    std::vector<Call> calls = drawFrame();
    ASSERT_EQ(calls.size(), 3u);
    ASSERT_TRUE(calls[0].clipped);
    expectRect(calls[0].clip, Rect(150, 150, 150, 150), "inner, cut by the outer");
    ASSERT_TRUE(calls[1].clipped);
    expectRect(calls[1].clip, Rect(100, 100, 200, 200), "after the inner: the outer's again");
    EXPECT_FALSE(calls[2].clipped) << "after the outer: no clip";
    // The clip must also be gone after the frame, or it would cut whatever is drawn next.
    EXPECT_FALSE(renderer_.hasClip());
}

TEST_F(ClippingTest, RectFollowsScalesAndSkipsWhenOutside) {
    loadSheet();
    struct Case {
        const char* what;
        float parentScale, ownScale;
        Vec2 position;
        Size size;
        bool draws;
        Rect clip;
    };
    // In the first row the parent's 2 doubles both position and size: (10, 10) becomes (20, 20)
    // and 50 x 40 becomes 100 x 80. In the last, x starts at 700, past the outer layer's 640, so
    // the overlap is empty.
    const Case cases[] = {
        {"scaled by its parent", 2, 1, {10, 10}, {50, 40}, true, Rect(20, 20, 100, 80)},
        // A layer scales about its centre: 100 x 100 at 0.5 covers 25..75, doubled by the parent.
        {"scaled itself and by its parent", 2, 0.5f, {0, 0}, {100, 100}, true, Rect(50, 50, 100, 100)},
        {"outside the outer clip", 1, 1, {700, 0}, {50, 50}, false, Rect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClippingLayer* outer = ClippingLayer::create(Color4B(0, 0, 0, 0), 640, 960);  // the screen
        Node* parent = Node::create();
        parent->setScale(c.parentScale);
        ClippingLayer* layer = ClippingLayer::create(Color4B(0, 0, 0, 0), c.size.width, c.size.height);
        layer->setScale(c.ownScale);
        layer->setPosition(c.position);
        Sprite* inside = Sprite::createWithSpriteFrameName("block.png");
        // A nested sprite shows that the clip reaches the whole subtree and that an empty clip
        // skips it too.
        inside->addChild(Sprite::createWithSpriteFrameName("block.png"));
        layer->addChild(inside);
        parent->addChild(layer);
        outer->addChild(parent);
        outer->addChild(Sprite::createWithSpriteFrameName("block.png"), 1);  // after the layer
        scene()->addChild(outer);
        std::vector<Call> calls = drawFrame();
        // Three calls are the sprite, its child and the sibling after the layer; when the layer
        // lies outside, only the sibling is left.
        ASSERT_EQ(calls.size(), c.draws ? 3u : 1u);
        if (c.draws) {
            ASSERT_TRUE(calls[0].clipped);
            expectRect(calls[0].clip, c.clip);
            expectRect(calls[1].clip, c.clip, "grandchild");
        }
        // Checked for the skipped layer as well: leaving early must still restore the outer clip.
        expectRect(calls.back().clip, Rect(0, 0, 640, 960), "the sibling after it has the outer clip");
        scene()->removeAllChildren();
    }
}

TEST_F(ClippingTest, BackgroundColourOnlyWhenAskedAndBetweenZGroups) {
    loadSheet();
    struct Case {
        const char* what;
        bool children, useBackground;
        std::vector<std::string> textures;  // "" is the colour rectangle
    };
    // The fill belongs between the children with negative z and the rest, so the middle row
    // expects sprite, colour, sprite. A layer without children draws its colour even though
    // useBackground is false.
    const Case cases[] = {
        {"children, colour off", true, false, {"draw/sheet.png", "draw/sheet.png"}},
        {"children, colour on", true, true, {"draw/sheet.png", "", "draw/sheet.png"}},
        {"no children: a colour layer", false, false, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClippingLayer* layer = ClippingLayer::create(Color4B(10, 20, 30, 200), 100, 50);
        layer->setPosition(5, 5);
        layer->setUseBackgroundColor(c.useBackground);
        if (c.children) {
            // The z 1 child is added first, so the order drawn can only come from z.
            layer->addChild(Sprite::createWithSpriteFrameName("block.png"), 1);
            layer->addChild(Sprite::createWithSpriteFrameName("block.png"), -1);
        }
        scene()->addChild(layer);
        std::vector<Call> calls = drawFrame();
        std::vector<std::string> textures;
        for (const Call& call : calls) textures.push_back(call.texture);
        EXPECT_EQ(textures, c.textures);
        // Sprites must stay white and opaque, while the fill carries the layer's colour and covers
        // its 100 x 50 at (5, 5).
        for (const Call& call : calls) {
            if (!call.texture.empty()) {
                EXPECT_EQ(call.color, Color4B(255, 255, 255, 255))
                    << "the fill's colour does not tint the children";
                continue;
            }
            EXPECT_EQ(call.color, Color4B(10, 20, 30, 200));
            expectRect(call.bounds, Rect(5, 5, 100, 50));
        }
        scene()->removeAllChildren();
    }
}

// Labels ------------------------------------------------------------------------------------------------

TEST_F(LabelTest, RendersOnceUntilChanged) {
    Label* label = Label::create("점수 100", "", 24);
    scene()->addChild(label);
    // Six code points at the null backend's 0.6 em, one line of 1.25 em.
    EXPECT_EQ(label->getContentSize(), Size(87, 30));
    // Already 1 before any frame has run: with a renderer present, asking for the size or creating
    // the label renders the text.
    EXPECT_EQ(renderer_.texts().size(), 1u);
    stepFrames(10);
    EXPECT_EQ(renderer_.texts().size(), 1u);
    ASSERT_EQ(renderer_.calls().size(), 1u);
    EXPECT_EQ(renderer_.calls()[0].texture, "text:점수 100");

    label->setString("점수 100");  // unchanged
    stepFrames(3);
    EXPECT_EQ(renderer_.texts().size(), 1u);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"text", [&] { label->setString("점수 2000"); }},
        {"font size", [&] { label->setFontSize(30); }},
        {"font", [&] { label->setFontName("font/NanumGothicBold.ttf"); }},
        {"dimensions", [&] { label->setDimensions(Size(300, 80)); }},
        {"alignment", [&] { label->setHorizontalAlignment(TextAlign::Right); }},
        {"colour", [&] { label->setColor(Color3B(255, 0, 0)); }},
    };
    size_t rendered = renderer_.texts().size();
    // The rows build on each other, since the label keeps each change. Every one must cost exactly
    // one new rendering, however many frames follow.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        stepFrames(10);
        EXPECT_EQ(renderer_.texts().size(), rendered + 1);
        // Taken again from the renderer, so one failing row does not make the following rows fail
        // as well.
        rendered = renderer_.texts().size();
    }
    EXPECT_EQ(label->getContentSize(), Size(300, 80)) << "the dimensions when set";
    // Only the first change touches the text, so the renderings for font, size and colour must
    // still carry it.
    EXPECT_EQ(renderer_.texts().back(), "점수 2000");
}

TEST_F(LabelTest, WithoutRendererMeasuresThenRendersOnFirstDraw) {
    director().setRenderer(nullptr);
    // The RefPtr keeps the label alive until it is added to the scene further down.
    RefPtr<Label> label = Label::create("abc\nde", "", 10, Size(), TextAlign::Left);
    // The longer line has three characters of 0.6 * 10, so 18, and two lines of 12.5 make 25.
    EXPECT_EQ(label->getContentSize(), Size(18, 25));
    EXPECT_EQ(label->getTexture(), nullptr);
    // Setting the renderer renders nothing by itself; the first draw does, and the four frames
    // after it reuse that texture.
    director().setRenderer(&renderer_);
    label->setAnchorPoint(Vec2());
    scene()->addChild(label.get());
    stepFrames(5);
    EXPECT_EQ(renderer_.texts().size(), 1u);
    ASSERT_EQ(renderer_.calls().size(), 1u);
    // The rendered quad has the size measured without a renderer, so a layout made beforehand
    // stays right.
    expectRect(renderer_.calls()[0].bounds, Rect(0, 0, 18, 25));

    Label* empty = Label::create("", "", 20);
    scene()->addChild(empty);
    stepFrames(2);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(renderer_.texts().size(), 1u) << "an empty text is not rendered";
}

TEST_F(LabelBMFontTest, LaysOutLinesAndSkipsUnknownGlyphs) {
    LabelBMFont* label = LabelBMFont::create("12\n3", "draw/digits.fnt");
    ASSERT_TRUE(label->hasFont());
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Line one advances 24 + 26, line two 22; two lines of 40.
    EXPECT_EQ(label->getContentSize(), Size(50, 80));
    // The line break moves the pen but is not a glyph, so "12\n3" counts three.
    EXPECT_EQ(label->glyphCount(), 3u);
    label->setAnchorPoint(Vec2());
    scene()->addChild(label);
    std::vector<Call> calls = drawFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, "draw/digits.png");
    // Three glyphs with four vertices each go out in a single call, because they share one
    // texture.
    EXPECT_EQ(calls[0].vertexCount, 12u);
    // Glyphs hang 4 below their line's top: '1' spans 44..76, '3' 4..36; '2' starts 1 right of 24.
    expectRect(calls[0].bounds, Rect(0, 4, 49, 72));

    LogCapture log;
    // The unknown x takes no room: two advances of 24 make 48, on one line of 40.
    label->setString("1x1");
    LabelBMFont* other = LabelBMFont::create("x", "draw/digits.fnt");
    other->setString("xx");
    EXPECT_EQ(label->glyphCount(), 2u);
    EXPECT_EQ(label->getContentSize(), Size(48, 40));
    EXPECT_EQ(other->glyphCount(), 0u);
    // Three strings on two labels contain the unknown character, yet it is reported once, so the
    // record belongs to the shared font and not to a label.
    EXPECT_EQ(log.count("U+0078"), 1u) << log.joined();
}

TEST_F(LabelBMFontTest, MissingOrBrokenFontDrawsNothing) {
    TempDir dir;
    FileUtils::instance().addSearchPath(dir.path());
    // Valid JSON with lineHeight as text instead of a number, so the font is refused for its
    // content and not for its syntax.
    dir.write("broken.fnt", R"({"texture": "draw/digits.png", "lineHeight": "40", "chars": {}})");
    for (const char* file : {"draw/no_such_font.fnt", "broken.fnt"}) {
        SCOPED_TRACE(file);
        LogCapture log;
        LabelBMFont* label = LabelBMFont::create("123", file);
        // The second label asks for the same bad font; the single log line below shows that the
        // failure is remembered.
        LabelBMFont* again = LabelBMFont::create("12", file);
        scene()->addChild(label);
        scene()->addChild(again);
        EXPECT_FALSE(label->hasFont());
        EXPECT_EQ(label->getContentSize(), Size());
        // A label without a font stays a harmless node in the scene: it has no size and issues no
        // draw call.
        EXPECT_TRUE(drawFrame().empty());
        EXPECT_EQ(log.count(file), 1u) << log.joined();
        scene()->removeAllChildren();
    }
}

// Scale-9 -------------------------------------------------------------------------------------------------

TEST_F(Scale9Test, PatchesKeepCornersAndStretchTheRest) {
    loadSheet();
    struct Case {
        const char* what;
        Rect insets;
        Size preferred;
        std::vector<Rect> patches;  // bottom row first, left to right
    };
    // "panel.png" is 30 x 30.
    const Case cases[] = {
        {"thirds by default",
         Rect(),
         Size(100, 60),
         {Rect(0, 0, 10, 10), Rect(10, 0, 80, 10), Rect(90, 0, 10, 10), Rect(0, 10, 10, 40),
          Rect(10, 10, 80, 40), Rect(90, 10, 10, 40), Rect(0, 50, 10, 10), Rect(10, 50, 80, 10),
          Rect(90, 50, 10, 10)}},
        {"explicit insets (top 8, bottom 12)",
         Rect(5, 8, 20, 10),
         Size(50, 40),
         {Rect(0, 0, 5, 12), Rect(5, 0, 40, 12), Rect(45, 0, 5, 12), Rect(0, 12, 5, 20), Rect(5, 12, 40, 20),
          Rect(45, 12, 5, 20), Rect(0, 32, 5, 8), Rect(5, 32, 40, 8), Rect(45, 32, 5, 8)}},
        {"narrower than the corners",
         Rect(),
         Size(10, 40),
         {Rect(0, 0, 5, 10), Rect(5, 0, 5, 10), Rect(0, 10, 5, 20), Rect(5, 10, 5, 20), Rect(0, 30, 5, 10),
          Rect(5, 30, 5, 10)}},
    };
    // Thirds of 30 give corners of 10, so 100 x 60 leaves a middle of 80 x 40. The insets rect (5,
    // 8, 20, 10) names the stretching centre, measured from the top: 5 remains on each side, 8
    // above and 30 - 18 = 12 below, so 50 x 40 has a 40 x 20 middle. At a width of 10 the two
    // corner columns no longer fit at 10 each, so they shrink to 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("panel.png", c.insets);
        // Until a preferred size is set, the panel keeps the size of its frame.
        EXPECT_EQ(panel->getPreferredSize(), Size(30, 30));
        panel->setPreferredSize(c.preferred);
        panel->setAnchorPoint(Vec2());
        scene()->addChild(panel);
        std::vector<Call> calls = drawFrame();
        // Nine patches normally, but six for the narrow panel: its middle column has no width left
        // and is not drawn.
        ASSERT_EQ(calls.size(), c.patches.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            expectRect(calls[i].bounds, c.patches[i], "patch " + std::to_string(i));
            EXPECT_EQ(calls[i].texture, "draw/sheet.png");
        }
        scene()->removeAllChildren();
    }
}

TEST_F(Scale9Test, FromFileOrFrameAndPlaceholder) {
    loadSheet();
    // create takes either kind of name: panel.png is a frame of the loaded sheet, while
    // draw/digits.png is an image file, whose full 96 x 32 becomes the original size.
    Scale9Sprite* byFrame = Scale9Sprite::create("panel.png");
    EXPECT_EQ(byFrame->getOriginalSize(), Size(30, 30));
    Scale9Sprite* byFile = Scale9Sprite::create("draw/digits.png");
    EXPECT_EQ(byFile->getOriginalSize(), Size(96, 32));
    EXPECT_FALSE(byFile->isPlaceholder());
    const std::string missingName = freshName("no_such_panel");
    LogCapture log;
    Scale9Sprite* missing = Scale9Sprite::createWithSpriteFrameName(missingName);
    missing->setPreferredSize(Size(200, 100));
    scene()->addChild(missing);
    EXPECT_TRUE(missing->isPlaceholder());
    stepFrames(5);
    // A placeholder is cut into the same nine patches as a real panel, so its stretched 200 x 100
    // area is visible on the stage.
    EXPECT_EQ(renderer_.calls().size(), 9u);
    EXPECT_EQ(log.count(missingName), 1u) << log.joined();
}
