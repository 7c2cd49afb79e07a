// The SDL renderer drawing into offscreen surfaces: where design points land, clipping, letterboxing,
// images, text and screenshots, read back pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/ClippingLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Texture2D.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace render_testing;
using eng::Color4B;
using eng::Rect;
using eng::Size;
using eng::Vec2;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Writes a 2 x 2 PNG: red, green on the top row; blue, white below.
std::string writeQuadrantPng(const TempDir& dir, const std::string& name) {
    // RGBA32 keeps the bytes in the order R, G, B, A on any byte order, and SDL_MapRGBA packs the
    // value to match. The second row starts one pitch further, so the stride comes from pitch and
    // not from the width of 2, which would be wrong for padded rows.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    px[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
    px[1] = SDL_MapRGBA(s->format, 0, 255, 0, 255);
    px[stride] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
    px[stride + 1] = SDL_MapRGBA(s->format, 255, 255, 255, 255);
    std::string path = dir.file(name);
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return path;
}

// Compares the colour channels with a little slack, because blending and tinting may round either
// way. Alpha is left out of the comparison.
bool near(Color4B a, Color4B b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

using SdlRenderer = HeadlessStage;

// Inside, the corners (100, 660) and (199, 859) are read exactly. Outside, the probes stay one or
// two pixels clear of the edge: 98 skips column 99 and 657 skips rows 658 and 659, so edge
// rounding there is not pinned down.
TEST_F(SdlRenderer, AQuadLandsAtItsMappedPixelsWithYFlipped) {
    renderer_.beginFrame(kBlack);
    // Design (100, 100)..(200, 300): pixel x 100..199, pixel rows 960-300 = 660 .. 960-100-1 = 859.
    fillRect(renderer_, Rect(100, 100, 100, 200), kRed);
    renderer_.endFrame();
    EXPECT_EQ(renderer_.readPixel(100, 660), kRed);
    EXPECT_EQ(renderer_.readPixel(199, 859), kRed);
    EXPECT_EQ(renderer_.readPixel(150, 760), kRed);
    EXPECT_EQ(renderer_.readPixel(98, 760), kBlack);
    EXPECT_EQ(renderer_.readPixel(201, 760), kBlack);
    EXPECT_EQ(renderer_.readPixel(150, 657), kBlack);
    EXPECT_EQ(renderer_.readPixel(150, 862), kBlack);
    // The same rows counted from the top would be the wrong end of the screen.
    EXPECT_EQ(renderer_.readPixel(150, 150), kBlack);
    EXPECT_EQ(renderer_.designToPixel(Vec2(100, 300)), Vec2(100, 660));
}

// Alpha 128 weighs red with 128/255 and the blue beneath with 127/255, which gives (128, 0, 127).
// near allows for the renderer's rounding; the right half is outside the second quad and must stay
// pure blue.
TEST_F(SdlRenderer, TranslucentVerticesBlendOverWhatIsThere) {
    renderer_.beginFrame(kBlack);
    fillRect(renderer_, Rect(0, 0, 640, 960), kBlue);
    fillRect(renderer_, Rect(0, 0, 320, 960), Color4B(255, 0, 0, 128));
    renderer_.endFrame();
    EXPECT_TRUE(near(renderer_.readPixel(100, 480), Color4B(128, 0, 127, 255)))
        << ::testing::PrintToString(renderer_.readPixel(100, 480));
    EXPECT_EQ(renderer_.readPixel(500, 480), kBlue);
}

TEST_F(SdlRenderer, NestedClipsShowOnlyTheirIntersectionAndPopRestoresTheOuter) {
    renderer_.beginFrame(kBlack);
    renderer_.pushClip(Rect(100, 100, 300, 300));  // (100..400, 100..400)
    renderer_.pushClip(Rect(200, 200, 300, 300));  // meets the first in (200..400, 200..400)
    fillRect(renderer_, Rect(0, 0, 640, 960), kGreen);
    // Pixel columns 200..399, rows 960-400 = 560 .. 759.
    EXPECT_EQ(renderer_.readPixel(200, 560), kGreen);
    EXPECT_EQ(renderer_.readPixel(399, 759), kGreen);
    // The first pixels past the four edges of the intersection. A renderer that kept just the
    // inner clip would pass (199, 600) but paint (400, 600), which lies in the inner clip beyond
    // the outer one.
    EXPECT_EQ(renderer_.readPixel(199, 600), kBlack);
    EXPECT_EQ(renderer_.readPixel(400, 600), kBlack);
    EXPECT_EQ(renderer_.readPixel(300, 559), kBlack);
    EXPECT_EQ(renderer_.readPixel(300, 760), kBlack);

    // With the inner clip gone, blue covers the outer area, including the part that was green:
    // (300, 660) sits there. Design (450, 500) was within the popped clip alone and must not be
    // reached.
    renderer_.popClip();
    fillRect(renderer_, Rect(0, 0, 640, 960), kBlue);
    EXPECT_EQ(renderer_.readPixel(150, 810), kBlue);  // design (150, 150): inside the outer clip only
    EXPECT_EQ(renderer_.readPixel(300, 660), kBlue);
    EXPECT_EQ(renderer_.readPixel(50, 910), kBlack);   // design (50, 50): outside both
    EXPECT_EQ(renderer_.readPixel(450, 460), kBlack);  // design (450, 500)

    renderer_.popClip();
    fillRect(renderer_, Rect(0, 0, 640, 960), kRed);
    EXPECT_EQ(renderer_.readPixel(50, 910), kRed);
    renderer_.endFrame();
}

TEST_F(SdlRenderer, ClipsThatDoNotMeetDrawNothingAndFractionalClipsRoundOutward) {
    renderer_.beginFrame(kBlack);
    renderer_.pushClip(Rect(0, 0, 100, 100));
    // The two clips share no area. The empty result must remain a clip: taken as no clip, it would
    // let red through to the whole frame. The points read below lie in the first clip, in the
    // second and in neither.
    renderer_.pushClip(Rect(500, 500, 100, 100));
    fillRect(renderer_, Rect(0, 0, 640, 960), kRed);
    renderer_.popClip();
    renderer_.popClip();
    renderer_.endFrame();
    for (Vec2 p : {Vec2(50, 910), Vec2(550, 410), Vec2(320, 480)}) {
        EXPECT_EQ(renderer_.readPixel(int(p.x), int(p.y)), kBlack) << p.x << "," << p.y;
    }

    renderer_.beginFrame(kBlack);
    // The clip runs from 100.5 to 199.5, so columns 100 and 199 are half covered and still drawn,
    // while 99 and 200 stay untouched.
    renderer_.pushClip(Rect(100.5f, 100.5f, 99.0f, 99.0f));  // pixel columns 100..199 touched
    fillRect(renderer_, Rect(0, 0, 640, 960), kGreen);
    renderer_.popClip();
    renderer_.endFrame();
    EXPECT_EQ(renderer_.readPixel(100, 800), kGreen);
    EXPECT_EQ(renderer_.readPixel(199, 800), kGreen);
    EXPECT_EQ(renderer_.readPixel(99, 800), kBlack);
    EXPECT_EQ(renderer_.readPixel(200, 800), kBlack);
}

// The scale is the smaller of width / 640 and height / 960, and what is left over is split into
// two equal bars. For 1280 x 960 that is min(2, 1) = 1 with (1280 - 640) / 2 = 320 on the sides;
// for 1000 x 1000 it is 1.0417, a viewport 666.67 wide starting at 166.67.
TEST(SdlRendererLetterbox, TheDesignAreaIsCentredWithBlackBarsAndMapsBackThroughTheDirector) {
    struct Case {
        Size pixels;
        Rect viewport;  // expected, pixels
        float scale;
    } cases[] = {
        {Size(1280, 960), Rect(320, 0, 640, 960), 1.0f},  // bars left and right
        {Size(640, 1920), Rect(0, 480, 640, 960), 1.0f},  // bars above and below
        {Size(320, 480), Rect(0, 0, 320, 480), 0.5f},     // exact fit, scaled down
        {Size(1000, 1000), Rect(1000 / 2.0f - 640 * (1000 / 960.0f) / 2, 0, 640 * (1000 / 960.0f), 1000),
         1000 / 960.0f},
    };
    const Color4B clear(10, 20, 30, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pixels.width << "x" << c.pixels.height);
        eng::SdlRenderer renderer;
        ASSERT_TRUE(renderer.createHeadless(c.pixels));
        EXPECT_NEAR(renderer.scale(), c.scale, 1e-4);
        EXPECT_NEAR(renderer.viewport().minX(), c.viewport.minX(), 1e-3);
        EXPECT_NEAR(renderer.viewport().minY(), c.viewport.minY(), 1e-3);
        EXPECT_NEAR(renderer.viewport().size.width, c.viewport.size.width, 1e-3);

        // A new Director gets the same sizes but not the renderer, so its viewport is worked out
        // separately. Both must agree, since convertFrameToDesign has to undo designToPixel for a
        // touch to land where the picture is.
        eng::Director::destroy();
        eng::Director& d = eng::Director::instance();
        d.setDesignResolutionSize(Size(640, 960));
        d.setFrameSize(renderer.pixelSize());
        EXPECT_NEAR(d.getViewportScale(), renderer.scale(), 1e-5);
        for (Vec2 p : {Vec2(0, 0), Vec2(640, 960), Vec2(100, 200), Vec2(333.5f, 17.25f)}) {
            Vec2 pixel = renderer.designToPixel(p);
            Vec2 back = d.convertFrameToDesign(pixel);
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
            Vec2 mine = renderer.pixelToDesign(pixel);
            EXPECT_NEAR(mine.x, p.x, 1e-3);
            EXPECT_NEAR(mine.y, p.y, 1e-3);
        }
        eng::Director::destroy();

        // A quad far larger than the design area still leaves the bars black.
        renderer.beginFrame(clear);
        // Reaches from -1000 to 2000 in both directions, which covers the bars in the four sizes,
        // so black bars here come from clipping and not from a quad that falls short.
        fillRect(renderer, Rect(-1000, -1000, 3000, 3000), Color4B(200, 0, 0, 255));
        renderer.endFrame();
        const Rect& vp = c.viewport;
        int midX = int(vp.midX()), midY = int(vp.midY());
        EXPECT_EQ(renderer.readPixel(midX, midY), Color4B(200, 0, 0, 255));
        // Side bars exist where the viewport starts at least one pixel in. With fractional edges
        // the columns they cut are skipped: for 166.67 to 833.33 the probes are 165 and 834.
        if (vp.minX() >= 1) {
            EXPECT_EQ(renderer.readPixel(int(std::floor(vp.minX())) - 1, midY), kBlack);
            EXPECT_EQ(renderer.readPixel(int(std::ceil(vp.maxX())), midY), kBlack);
        }
        if (vp.minY() >= 1) {
            EXPECT_EQ(renderer.readPixel(midX, int(vp.minY()) - 1), kBlack);
            EXPECT_EQ(renderer.readPixel(midX, int(vp.maxY())), kBlack);
        }
    }
}

TEST(SdlRendererLetterbox, TheClearColourFillsOnlyTheDesignArea) {
    eng::SdlRenderer renderer;
    ASSERT_TRUE(renderer.createHeadless(Size(1280, 960)));
    renderer.beginFrame(Color4B(10, 20, 30, 255));
    renderer.endFrame();
    EXPECT_EQ(renderer.readPixel(319, 480), kBlack);
    EXPECT_EQ(renderer.readPixel(320, 480), Color4B(10, 20, 30, 255));
    EXPECT_EQ(renderer.readPixel(959, 0), Color4B(10, 20, 30, 255));
    EXPECT_EQ(renderer.readPixel(960, 480), kBlack);
    // Design (0, 0) is the bottom-left corner of the centred area.
    EXPECT_EQ(renderer.designToPixel(Vec2(0, 0)), Vec2(320, 960));
    EXPECT_EQ(renderer.designToPixel(Vec2(640, 960)), Vec2(960, 0));
}

TEST_F(SdlRenderer, AnImageDrawsItsPixelsTheRightWayUpTintedByTheVertexColour) {
    TempDir dir;
    std::string path = writeQuadrantPng(dir, "quad.png");
    eng::BackendTexture backend = renderer_.loadTexture(path);
    ASSERT_TRUE(backend.valid());
    EXPECT_EQ(backend.width, 2);
    EXPECT_EQ(backend.height, 2);
    auto texture = eng::make<eng::Texture2D>("quad.png", backend, &renderer_);

    renderer_.beginFrame(kBlack);
    fillRect(renderer_, Rect(0, 0, 200, 200), kWhite, texture.get());  // pixels x 0..199, rows 760..959
    fillRect(renderer_, Rect(400, 0, 200, 200), Color4B(128, 128, 128, 255), texture.get());
    renderer_.endFrame();
    // Near the corners, where the enlarged picture is not mixed with its neighbouring pixels.
    EXPECT_EQ(renderer_.readPixel(20, 780), kRed);
    EXPECT_EQ(renderer_.readPixel(180, 780), kGreen);
    EXPECT_EQ(renderer_.readPixel(20, 940), kBlue);
    EXPECT_EQ(renderer_.readPixel(180, 940), kWhite);
    EXPECT_TRUE(near(renderer_.readPixel(550, 910), Color4B(128, 128, 128, 255)))
        << ::testing::PrintToString(renderer_.readPixel(550, 910));

    size_t live = renderer_.liveTextureCount();
    texture.reset();
    EXPECT_EQ(renderer_.liveTextureCount(), live - 1);
}

TEST_F(SdlRenderer, MissingOrUndecodableImagesAnswerInvalid) {
    TempDir dir;
    // Starts with a real PNG signature, so the failure has to come from decoding and not from a
    // look at the first bytes.
    std::string corrupt = dir.write("broken.png", "\x89PNG\r\n\x1a\n not really");
    EXPECT_FALSE(renderer_.loadTexture(dir.file("absent.png")).valid());
    EXPECT_FALSE(renderer_.loadTexture(corrupt).valid());
    EXPECT_FALSE(renderer_.loadTexture("").valid());
    EXPECT_EQ(renderer_.liveTextureCount(), 0u);
}

TEST_F(SdlRenderer, ASolidTextureDrawsItsColour) {
    eng::BackendTexture backend = renderer_.makeSolidTexture(8, 4, Color4B(255, 0, 255, 255));
    ASSERT_TRUE(backend.valid());
    EXPECT_EQ(backend.width, 8);
    auto texture = eng::make<eng::Texture2D>("solid", backend, &renderer_);
    renderer_.beginFrame(kBlack);
    fillRect(renderer_, Rect(10, 10, 80, 40), kWhite, texture.get());
    fillRect(renderer_, Rect(110, 10, 80, 40), Color4B(128, 128, 128, 255), texture.get());
    // A diamond is no axis-aligned rectangle: it goes through the triangle rasteriser, untinted.
    Color4B w = kWhite;
    std::vector<eng::Vertex> diamond{
        {{300, 100}, w, 0, 1}, {{400, 200}, w, 1, 1}, {{300, 300}, w, 1, 0}, {{200, 200}, w, 0, 0}};
    // The two triangles share the diagonal from (300, 100) to (300, 300). The centre read at row
    // 760 is on that seam, while design (210, 300) is within the bounding box but outside the
    // diamond, so filling the whole box would show up.
    renderer_.drawTriangles(texture.get(), diamond, {0, 1, 2, 0, 2, 3});
    renderer_.endFrame();
    EXPECT_EQ(renderer_.readPixel(50, 930), Color4B(255, 0, 255, 255));
    EXPECT_TRUE(near(renderer_.readPixel(150, 930), Color4B(128, 0, 128, 255)));
    EXPECT_EQ(renderer_.readPixel(300, 760), Color4B(255, 0, 255, 255));
    EXPECT_EQ(renderer_.readPixel(210, 660), kBlack);  // design (210, 300): outside the diamond
}

TEST_F(SdlRenderer, TexturedQuadsThatMeetAtFractionalEdgesLeaveNoGap) {
    eng::BackendTexture backend = renderer_.makeSolidTexture(8, 8, Color4B(255, 255, 255, 255));
    ASSERT_TRUE(backend.valid());
    auto texture = eng::make<eng::Texture2D>("solid", backend, &renderer_);
    renderer_.beginFrame(kBlack);
    // Pieces side by side as a scale-9 panel lays them out: each starts where the last one ended.
    const float edges[] = {10.9f, 60.8f, 111.3f, 140.5f, 200.2f};
    // Five edges make four quads. If neighbours rounded their shared edge differently, a black
    // column could open between them, so columns 11 to 199 must be white. Columns 10 and 200 are
    // partly covered and left out.
    for (size_t i = 0; i + 1 < sizeof edges / sizeof edges[0]; ++i)
        fillRect(renderer_, Rect(edges[i], 20.7f, edges[i + 1] - edges[i], 30.6f), kWhite, texture.get());
    renderer_.endFrame();
    for (int x = 11; x < 200; ++x) EXPECT_EQ(renderer_.readPixel(x, 960 - 35), kWhite) << "column " << x;
}

TEST_F(SdlRenderer, AScreenshotIsAPngOfTheWholeFrame) {
    TempDir dir;
    renderer_.beginFrame(Color4B(40, 40, 80, 255));
    fillRect(renderer_, Rect(100, 600, 440, 200), kRed);
    fillRect(renderer_, Rect(220, 100, 200, 300), kGreen);
    renderer_.endFrame();
    std::string path = dir.file("shot.png");
    ASSERT_TRUE(renderer_.saveScreenshot(path));
    int w = 0, h = 0;
    ASSERT_TRUE(eng::NullRenderer::readPngSize(path, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 960);
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    // IMG_Load picks the surface format from the file, so the image is converted first; after that
    // the bytes of a pixel can be read as R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + 260 * rgba->pitch;  // design y 700
    const Uint8* px = row + 320 * 4;
    EXPECT_EQ(Color4B(px[0], px[1], px[2], px[3]), kRed);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);

    LogCapture log;
    EXPECT_FALSE(renderer_.saveScreenshot(dir.file("no/such/folder/shot.png")));
    EXPECT_EQ(log.countAtLeast(eng::LogLevel::Warn), 1u);
}

// Text: drawn at the top-left of the frame at scale 1, so texture pixel (x, y) is frame pixel (x, y).
class SdlText : public HeadlessStage {
  protected:
    // The bounds start inverted, so the first ink pixel sets all four; with no ink, count stays 0
    // and the bounds mean nothing. hash mixes in the position of each ink pixel, so different
    // shapes can be told apart by one number.
    struct Ink {
        int count = 0;
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        uint64_t hash = 1469598103934665603ull;
        Color4B brightest{0, 0, 0, 0};
    };

    /// Draws the text's texture at the top left and scans its ink (only its top `rows` rows when given).
    Ink drawAndScan(const eng::TextSpec& spec, eng::BackendTexture* out = nullptr, int rows = -1) {
        eng::BackendTexture backend = renderer_.renderText(spec);
        if (out) *out = backend;
        Ink ink;
        if (!backend.valid()) return ink;
        auto texture = eng::make<eng::Texture2D>("text", backend, &renderer_);
        renderer_.beginFrame(kBlack);
        fillRect(renderer_, Rect(0, 960.0f - backend.height, float(backend.width), float(backend.height)),
                 kWhite, texture.get());
        renderer_.endFrame();
        const int scanned = rows < 0 ? backend.height : std::min(rows, backend.height);
        for (int y = 0; y < scanned; ++y) {
            for (int x = 0; x < backend.width; ++x) {
                Color4B c = renderer_.readPixel(x, y);
                int level = std::max({c.r, c.g, c.b});
                if (level < 128) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ink.hash = (ink.hash ^ uint64_t(y * 4096 + x)) * 1099511628211ull;
                if (level > std::max({ink.brightest.r, ink.brightest.g, ink.brightest.b})) ink.brightest = c;
            }
        }
        return ink;
    }

    static eng::TextSpec spec(const std::string& text, float size = 40) {
        eng::TextSpec s;
        s.text = text;
        s.fontSize = size;
        return s;
    }
};

TEST_F(SdlText, LatinAndKoreanTextRenderInk) {
    for (const char* text : {"Hello", "안녕"}) {
        SCOPED_TRACE(text);
        eng::BackendTexture backend;
        Ink ink = drawAndScan(spec(text), &backend);
        EXPECT_GT(backend.width, 20);
        EXPECT_GT(backend.height, 20);
        EXPECT_GT(ink.count, 50);
    }
    // Two different syllables draw different shapes: the font has Hangul, not one missing-glyph box.
    Ink an = drawAndScan(spec("안"));
    Ink nyeong = drawAndScan(spec("녕"));
    EXPECT_GT(an.count, 20);
    EXPECT_NE(an.hash, nyeong.hash);
}

// drawAndScan draws with white vertices, so the red can come from the texture alone.
TEST_F(SdlText, TheSpecColourIsBakedIntoTheTexture) {
    eng::TextSpec red = spec("Hello");
    red.color = eng::Color3B(255, 0, 0);
    Ink ink = drawAndScan(red);
    ASSERT_GT(ink.count, 0);
    EXPECT_GT(ink.brightest.r, 200);
    EXPECT_LT(ink.brightest.g, 40);
    EXPECT_LT(ink.brightest.b, 40);
}

TEST_F(SdlText, AWidthWrapsTheTextAndAlignsEachLine) {
    eng::BackendTexture oneLine;
    drawAndScan(spec("one two three four five six"), &oneLine);

    eng::TextSpec wrapped = spec("one two three four five six");
    wrapped.dimensions = Size(200, 0);
    eng::BackendTexture box;
    Ink ink = drawAndScan(wrapped, &box);
    EXPECT_LE(box.width, 200);
    EXPECT_GT(box.width, 120);  // as wide as its widest line
    EXPECT_GE(box.height, 2 * oneLine.height);
    EXPECT_LT(ink.maxX, 200);

    // A short text in a wide box answers its own width, so a row can continue right after it.
    eng::TextSpec shortText = spec("Hi");
    shortText.dimensions = Size(400, 0);
    eng::BackendTexture hiBox;
    drawAndScan(shortText, &hiBox);
    EXPECT_LT(hiBox.width, 100);

    // Lines of different widths are aligned against each other inside the texture.
    eng::BackendTexture hiLine;
    drawAndScan(spec("Hi"), &hiLine);
    struct Case {
        eng::TextAlign align;
        const char* where;
    } cases[] = {{eng::TextAlign::Left, "left"}, {eng::TextAlign::Center, "centre"}, {eng::TextAlign::Right, "right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        eng::TextSpec s = spec("Hi\none two three");
        s.dimensions = Size(400, 0);
        s.hAlign = c.align;
        eng::BackendTexture texture;
        Ink hi = drawAndScan(s, &texture, hiLine.height);
        ASSERT_GT(hi.count, 0);
        const int width = texture.width;
        EXPECT_LT(width, 400);
        if (c.align == eng::TextAlign::Left) {
            EXPECT_LE(hi.minX, 10);
        } else if (c.align == eng::TextAlign::Center) {
            EXPECT_NEAR((hi.minX + hi.maxX) / 2.0, width / 2.0, 10);
        } else {
            EXPECT_GE(hi.maxX, width - 10);
        }
    }
}

TEST_F(SdlText, AHeightPlacesTheTextVertically) {
    struct Case {
        eng::TextVAlign align;
        int centreFrom, centreTo;  // rows of the ink's vertical centre in a 300-point box
    } cases[] = {{eng::TextVAlign::Top, 0, 60},
                 {eng::TextVAlign::Center, 125, 175},
                 {eng::TextVAlign::Bottom, 240, 300}};
    for (const Case& c : cases) {
        eng::TextSpec s = spec("Hi");
        s.dimensions = Size(200, 300);
        s.vAlign = c.align;
        eng::BackendTexture box;
        Ink ink = drawAndScan(s, &box);
        EXPECT_EQ(box.height, 300);
        int centre = (ink.minY + ink.maxY) / 2;
        EXPECT_GE(centre, c.centreFrom) << int(c.align);
        EXPECT_LE(centre, c.centreTo) << int(c.align);
    }
}

TEST_F(SdlText, AWordLongerThanTheWidthIsBrokenInsteadOfOverflowing) {
    eng::TextSpec s = spec("abcdefghijklmnopqrstuvwxyz");
    s.dimensions = Size(120, 0);
    eng::BackendTexture box;
    Ink ink = drawAndScan(s, &box);
    EXPECT_LE(box.width, 120);
    EXPECT_GT(box.width, 80);
    EXPECT_GT(box.height, 100);  // several lines at 40 points
    EXPECT_LT(ink.maxX, 120);
    EXPECT_FALSE(renderer_.renderText(spec("")).valid());
}

// resolveFontFile looks for existing files and does not need them to be real fonts: the ones
// written here hold a single x.
TEST(SdlFonts, FontNamesResolveToFilesWithTheDefaultLast) {
    TempDir dir;
    dir.write("font/Custom.ttf", "x");
    dir.write("font/NanumGothicBold.ttf", "x");
    std::string other = dir.write("elsewhere/Other.ttf", "x");
    // FileUtils is shared by the tests in the process, so the old paths are kept and put back at
    // the end; a failed EXPECT does not stop the test before that.
    std::vector<std::string> saved = eng::FileUtils::instance().searchPaths();
    eng::FileUtils::instance().setSearchPaths({dir.path()});
    std::string custom = eng::FileUtils::instance().fullPathForFilename("font/Custom.ttf");
    std::string fallback = eng::FileUtils::instance().fullPathForFilename("font/NanumGothicBold.ttf");
    // A name is found bare, with its extension or with its folder, and an existing absolute path
    // is returned as it is. An empty, unknown or missing name falls back to NanumGothicBold.
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"Custom", custom}, {"font/Custom.ttf", custom}, {"Custom.ttf", custom},         {other, other},
        {"", fallback},     {"Helvetica", fallback},     {"/no/such/font.ttf", fallback}};
    for (const Case& c : cases) EXPECT_EQ(eng::SdlRenderer::resolveFontFile(c.name), c.expected) << c.name;

    // Without the game's copy the system font stands in.
    eng::FileUtils::instance().setSearchPaths({dir.path() + "/elsewhere"});
    EXPECT_EQ(eng::SdlRenderer::resolveFontFile("Helvetica"),
              "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf");
    eng::FileUtils::instance().setSearchPaths(saved);
}

// Scene nodes through the Director, drawn by the SDL backend.
using SdlScene = HeadlessStage;

TEST_F(SdlScene, AClippingLayerShowsItsChildOnlyInsideItself) {
    scene()->addChild(eng::LayerColor::create(Color4B(0, 0, 255, 255), 640, 960));
    eng::ClippingLayer* clip = eng::ClippingLayer::create(Color4B(0, 0, 0, 0), 200, 100);
    clip->setPosition(Vec2(100, 500));  // design (100..300, 500..600): rows 360..459
    // The child is far larger than the 200 x 100 clip and starts at its lower left corner, so it
    // would reach design (740, 1460) unclipped. The read at (500, 100) is in that part and must
    // stay blue.
    clip->addChild(eng::LayerColor::create(Color4B(255, 0, 0, 255), 640, 960));
    scene()->addChild(clip);
    eng::Label* label = eng::Label::create("Hello", "", 40);
    label->setPosition(Vec2(320, 200));
    scene()->addChild(label);

    director().drawScene();
    EXPECT_EQ(renderer_.readPixel(200, 400), kRed);
    EXPECT_EQ(renderer_.readPixel(100, 360), kRed);
    EXPECT_EQ(renderer_.readPixel(299, 459), kRed);
    EXPECT_EQ(renderer_.readPixel(99, 400), kBlue);
    EXPECT_EQ(renderer_.readPixel(300, 400), kBlue);
    EXPECT_EQ(renderer_.readPixel(200, 359), kBlue);
    EXPECT_EQ(renderer_.readPixel(200, 460), kBlue);
    EXPECT_EQ(renderer_.readPixel(500, 100), kBlue);

    // The label is centred on design (320, 200), pixel row 760: some of its pixels are white.
    int white = 0;
    // The background is blue, so red and green must be high as well before a pixel counts as white
    // text.
    for (int y = 730; y < 790; ++y)
        for (int x = 260; x < 380; ++x)
            if (renderer_.readPixel(x, y).r > 200 && renderer_.readPixel(x, y).b > 200 &&
                renderer_.readPixel(x, y).g > 200)
                ++white;
    EXPECT_GT(white, 50);

    // Kept in the test's working folder (the build tree) for a look by eye.
    EXPECT_TRUE(renderer_.saveScreenshot("sdl_scene.png"));
}

// A real window on SDL's dummy video driver (no display, no GL): the renderer falls back to software on
// the window's surface; frames go through the frame texture and stay readable after they were presented.
TEST(SdlWindow, AWindowFrameIsReadableAfterPresentAndFollowsResizes) {
    // Sets the driver hint before the window is made and restores it on leaving the scope. hint is
    // declared before renderer, so it is destroyed after it and the window lives wholly under the
    // dummy driver.
    struct DriverHint {
        std::string saved;
        DriverHint() {
            const char* previous = SDL_GetHint(SDL_HINT_VIDEODRIVER);
            saved = previous ? previous : "";
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        }
        ~DriverHint() { SDL_SetHint(SDL_HINT_VIDEODRIVER, saved.c_str()); }
    } hint;
    eng::SdlRenderer renderer;
    ASSERT_TRUE(renderer.createWindow("bubbleclimb test", Size(1280, 960)));
    EXPECT_FALSE(renderer.isHeadless());
    ASSERT_EQ(renderer.pixelSize(), Size(1280, 960));
    EXPECT_NEAR(renderer.viewport().minX(), 320, 1e-3);

    renderer.beginFrame(Color4B(10, 20, 30, 255));
    fillRect(renderer, Rect(0, 0, 100, 100), kRed);  // pixels x 320..419, rows 860..959
    renderer.endFrame();
    EXPECT_EQ(renderer.readPixel(370, 910), kRed);
    EXPECT_EQ(renderer.readPixel(500, 100), Color4B(10, 20, 30, 255));
    EXPECT_EQ(renderer.readPixel(100, 100), kBlack);
    TempDir dir;
    EXPECT_TRUE(renderer.saveScreenshot(dir.file("window.png")));
    int w = 0, h = 0;
    EXPECT_TRUE(eng::NullRenderer::readPngSize(dir.file("window.png"), w, h));
    EXPECT_EQ(w, 1280);

    // The next frame picks the new size up by itself; a host that calls updateOutputSize sees it at once.
    SDL_SetWindowSize(renderer.window(), 640, 1920);
    // At 640 x 1920 the scale stays 1 and the bars move from the sides to above and below, (1920 -
    // 960) / 2 = 480 rows each.
    renderer.beginFrame(kBlack);
    fillRect(renderer, Rect(0, 0, 100, 100), kGreen);
    renderer.endFrame();
    ASSERT_EQ(renderer.pixelSize(), Size(640, 1920));
    EXPECT_NEAR(renderer.viewport().minY(), 480, 1e-3);
    EXPECT_EQ(renderer.readPixel(50, 1390), kGreen);  // design (50, 50): row 480 + 960 - 50
    EXPECT_EQ(renderer.readPixel(50, 100), kBlack);   // the bar above
}
