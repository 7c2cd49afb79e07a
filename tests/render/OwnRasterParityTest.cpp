// The headless renderer draws textured quads and colour fills with its own loops; SDL's software renderer
// is the reference they stand in for. Each case is drawn both ways over the same noisy ground and the
// frames compared: copies (plain, tinted, faded, mirrored, scaled, opaque, clipped) and colour fills (every
// kind of alpha, fractional edges, clipped, over the target's edge) must give the very same pixels, turned
// quads the same pixels except a few along their edges, where the two walk the edge differently.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Texture2D.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace render_testing;
using eng::Color4B;
using eng::Rect;
using eng::Vec2;

namespace {

// A w x h PNG of random colours whose alpha runs through clear, opaque and everything between, with a clear
// margin as sprites and text have.
std::string writeNoisePng(const testing_support::TempDir& dir, const std::string& name, int w, int h,
                          bool opaque, uint32_t seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + 4 * x;
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(random());
            const uint32_t pick = random() % 4;
            p[3] = opaque ? 255 : pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(random());
            if (!opaque && (x < 2 || y < 1 || x >= w - 3)) p[3] = 0;
        }
    }
    std::string path = dir.file(name);
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return path;
}

struct Case {
    const char* what;
    float degrees;  // clockwise
    float scaleX, scaleY;
    Color4B color;
    bool flipX, flipY;
    bool opaqueTexture;
    bool clipped;
};

struct Frame {
    std::vector<uint8_t> pixels;  // RGBA, row-major
};

class OwnRaster : public HeadlessStage {
  protected:
    void SetUp() override {
        HeadlessStage::SetUp();
        ground_ = texture(writeNoisePng(dir_, "ground.png", 64, 48, true, 1));
        sprite_ = texture(writeNoisePng(dir_, "sprite.png", 40, 30, false, 2));
        solid_ = texture(writeNoisePng(dir_, "solid.png", 40, 30, true, 3));
    }
    void TearDown() override {
        ground_.reset();
        sprite_.reset();
        solid_.reset();
        HeadlessStage::TearDown();
    }
    eng::RefPtr<eng::Texture2D> texture(const std::string& path) {
        eng::BackendTexture backend = renderer_.loadTexture(path);
        EXPECT_TRUE(backend.valid());
        return eng::make<eng::Texture2D>(path, backend, &renderer_);
    }

    // The quad of `c` around (cx, cy) in design points: 40 x 30 texels, taken mirrored as asked.
    std::vector<eng::Vertex> quad(const Case& c, float cx, float cy) const {
        const float rad = -c.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        const float hw = 20 * c.scaleX, hh = 15 * c.scaleY;
        const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
        std::vector<eng::Vertex> out;
        for (int i = 0; i < 4; ++i) {
            const float uu = c.flipX ? 1 - u[i] : u[i], vv = c.flipY ? 1 - v[i] : v[i];
            out.push_back({{cx + local[i].x * cs - local[i].y * sn, cy + local[i].x * sn + local[i].y * cs},
                           c.color,
                           uu,
                           vv});
        }
        return out;
    }

    Frame draw(const Case& c, bool own) {
        return drawOver(own, c.clipped, [&] {
            const eng::Texture2D* t = c.opaqueTexture ? solid_.get() : sprite_.get();
            // The same case at a few sub-pixel offsets, so that edges and samples fall differently.
            const Vec2 centres[] = {{60, 50}, {130.3f, 80.6f}, {200.75f, 121.2f}, {260.5f, 60.5f}};
            for (const Vec2& p : centres) renderer_.drawTriangles(t, quad(c, p.x, p.y), {0, 1, 2, 0, 2, 3});
        });
    }

    // `drawing` over the noisy ground, drawn `own` way or SDL's; the frame's bottom-left 320 x 200 pixels.
    template <class Drawing>
    Frame drawOver(bool own, bool clipped, Drawing drawing) {
        renderer_.setOwnRaster(own);
        renderer_.beginFrame(kBlack);
        // Noisy opaque ground under everything, so every blend has something to mix with.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                fillRect(renderer_, Rect(64.0f * x, 48.0f * y, 64, 48), kWhite, ground_.get());
        if (clipped) renderer_.pushClip(Rect(95, 60, 70, 50));
        drawing();
        if (clipped) renderer_.popClip();
        renderer_.endFrame();
        Frame f;
        for (int y = 960 - 200; y < 960; ++y)
            for (int x = 0; x < 320; ++x) {
                Color4B p = renderer_.readPixel(x, y);
                f.pixels.insert(f.pixels.end(), {p.r, p.g, p.b, p.a});
            }
        return f;
    }

    testing_support::TempDir dir_;
    eng::RefPtr<eng::Texture2D> ground_, sprite_, solid_;
};

struct Difference {
    long pixels = 0;
    int worst = 0;
};

Difference compare(const Frame& a, const Frame& b) {
    Difference d;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a.pixels[i + c] - b.pixels[i + c]));
        if (worst > 0) ++d.pixels;
        d.worst = std::max(d.worst, worst);
    }
    return d;
}

TEST_F(OwnRaster, CopiesGiveSdlsVeryPixels) {
    const Color4B w = kWhite;
    const Case cases[] = {
        {"plain", 0, 1, 1, w, false, false, false, false},
        {"tinted", 0, 1, 1, Color4B(200, 120, 255, 255), false, false, false, false},
        {"faded", 0, 1, 1, Color4B(255, 255, 255, 110), false, false, false, false},
        {"tinted and faded", 0, 1, 1, Color4B(90, 255, 160, 200), false, false, false, false},
        {"mirrored across", 0, 1, 1, w, true, false, false, false},
        {"mirrored down, tinted", 0, 1, 1, Color4B(255, 128, 64, 255), false, true, false, false},
        {"scaled", 0, 1.3f, 0.8f, w, false, false, false, false},
        {"scaled and faded", 0, 1.6f, 1.6f, Color4B(255, 255, 255, 90), false, false, false, false},
        {"opaque", 0, 1, 1, w, false, false, true, false},
        {"opaque tinted", 0, 1, 1, Color4B(120, 255, 120, 255), false, false, true, false},
        {"opaque faded", 0, 1, 1, Color4B(255, 255, 255, 128), false, false, true, false},
        {"clipped", 0, 1.2f, 1.2f, Color4B(255, 200, 200, 220), false, false, false, true},
    };
    for (const Case& c : cases) {
        const Difference d = compare(draw(c, true), draw(c, false));
        EXPECT_EQ(d.pixels, 0) << c.what << ": worst channel difference " << d.worst;
    }
}

TEST_F(OwnRaster, ColourFillsGiveSdlsVeryPixels) {
    struct Fill {
        const char* what;
        Rect rect;  // design points, which are target pixels here
        Color4B color;
        bool clipped;
    };
    const Fill fills[] = {
        {"opaque", Rect(10, 10, 100, 60), Color4B(200, 40, 90, 255), false},
        {"half dim", Rect(0, 0, 320, 200), Color4B(0, 0, 0, 128), false},
        {"faint and coloured", Rect(20.5f, 30.25f, 150.7f, 90.6f), Color4B(30, 200, 250, 1), false},
        {"nearly opaque", Rect(40.9f, 12.1f, 61.3f, 77.8f), Color4B(250, 250, 10, 254), false},
        {"clear", Rect(5, 5, 200, 100), Color4B(255, 255, 255, 0), false},
        {"thinner than a pixel", Rect(70.2f, 20.3f, 0.4f, 50), Color4B(255, 0, 0, 190), false},
        {"over the target's edge", Rect(-12.6f, -9.4f, 60.3f, 40.2f), Color4B(90, 255, 120, 77), false},
        {"clipped", Rect(80.5f, 40.5f, 120, 90), Color4B(120, 60, 255, 160), true},
        {"clipped, opaque", Rect(80.5f, 40.5f, 120, 90), Color4B(12, 34, 56, 255), true},
    };
    for (const Fill& fill : fills) {
        auto drawing = [&] {
            fillRect(renderer_, fill.rect, fill.color);
            // Opaque ones stacked over it, inside and across its edges, as the bands of a sky are.
            fillRect(renderer_, Rect(fill.rect.minX() + 10.5f, fill.rect.minY() + 3, 40, 200),
                     Color4B(9, 99, 199, 255));
            fillRect(renderer_, Rect(fill.rect.minX() - 20, fill.rect.minY() + 20.25f, 90.5f, 12),
                     Color4B(240, 200, 9, 255));
            // A translucent one over them, so fills also blend over fills.
            fillRect(renderer_, Rect(fill.rect.minX() + 7.3f, fill.rect.minY() + 5.6f, 50, 30),
                     Color4B(255, 128, 0, 99));
        };
        const Difference d =
            compare(drawOver(true, fill.clipped, drawing), drawOver(false, fill.clipped, drawing));
        EXPECT_EQ(d.pixels, 0) << fill.what << ": worst channel difference " << d.worst;
    }
}

TEST_F(OwnRaster, TurnedQuadsCoverSdlsPixelsExceptAFewAlongTheirEdges) {
    // Opaque noise: every pixel a quad covers differs from the ground under it, whichever texels it mixes.
    const Case cases[] = {
        {"30 degrees", 30, 1, 1, kWhite, false, false, true, false},
        {"45 degrees, tinted", 45, 1, 1, Color4B(255, 210, 120, 255), false, false, true, false},
        {"200 degrees, faded, scaled", 200, 1.4f, 0.7f, Color4B(255, 255, 255, 150), false, false, true,
         false},
        {"77 degrees, mirrored", 77, 1, 1, kWhite, true, true, true, false},
        {"10 degrees, scaled", 10, 1.5f, 1.5f, kWhite, false, false, true, false},
        {"315 degrees, clipped", 315, 1.2f, 1.2f, Color4B(200, 255, 200, 230), false, false, true, true},
    };
    Case nothing = cases[0];
    nothing.color = Color4B(255, 255, 255, 0);  // the ground alone
    const Frame ground = draw(nothing, true);
    for (const Case& c : cases) {
        const Frame own = draw(c, true), sdl = draw(c, false);
        long differ = 0;
        for (size_t i = 0; i < ground.pixels.size(); i += 4) {
            auto covered = [&](const Frame& f) {
                for (size_t k = 0; k < 3; ++k)
                    if (f.pixels[i + k] != ground.pixels[i + k]) return true;
                return false;
            };
            differ += covered(own) != covered(sdl);
        }
        // Four quads of 40 x 30 points (scaled) have a few hundred edge pixels together; a dozen may differ.
        EXPECT_LE(differ, 24) << c.what;
    }
}

// A turned picture mixes neighbouring texels where SDL steps from one to the next, a shrunk copy averages
// them, and a flat colour stays exactly flat.
TEST_F(OwnRaster, TurnedQuadsMixNeighbouringTexelsAndKeepFlatColoursFlat) {
    // A picture of two flat parts, red and blue, or (`flat`) red alone.
    auto picture = [&](const char* name, bool flat) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
                const bool red = flat || x < 17;  // off the middle, so no scaling meets it on a pixel's edge
                p[0] = red ? 250 : 10, p[1] = 40, p[2] = red ? 10 : 250, p[3] = 255;
            }
        const std::string path = dir_.file(name);
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return texture(path);
    };
    Case turned{"30 degrees", 30, 2, 2, kWhite, false, false, false, false};
    Case nothing = turned;
    nothing.color = Color4B(255, 255, 255, 0);
    const Frame ground = draw(nothing, true);
    // Counts the pixels the quad covers (they differ from the ground) that `wanted` accepts.
    auto count = [&](const Frame& f, auto wanted) {
        long n = 0;
        for (size_t i = 0; i < f.pixels.size(); i += 4)
            if (!std::equal(&f.pixels[i], &f.pixels[i] + 3, &ground.pixels[i]))
                n += wanted(f.pixels[i], f.pixels[i + 1], f.pixels[i + 2]);
        return n;
    };
    // Red and blue mixed in some share: between both, adding up to the sum of the two.
    auto mixed = [](int r, int g, int b) {
        return g == 40 && r > 10 && r < 250 && b > 10 && b < 250 && std::abs(r + b - 260) <= 2;
    };

    sprite_ = picture("halves.png", false);
    EXPECT_GT(count(draw(turned, true), mixed), 40);
    EXPECT_EQ(count(draw(turned, false), mixed), 0);
    // A copy drawn smaller than its picture averages the texels each pixel covers, in both renderers.
    const Case shrunk{"shrunk", 0, 0.7f, 0.7f, kWhite, false, false, false, false};
    EXPECT_GT(count(draw(shrunk, true), mixed), 4 * 10);
    EXPECT_GT(count(draw(shrunk, false), mixed), 4 * 10);

    sprite_ = picture("red.png", true);
    const Frame red = draw(turned, true);
    EXPECT_GT(count(red, [](int, int, int) { return true; }), 4 * 40 * 30);
    EXPECT_EQ(count(red, [](int r, int g, int b) { return !(r == 250 && g == 40 && b == 10); }), 0);
}

}  // namespace
