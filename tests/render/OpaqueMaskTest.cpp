// The software renderer copies opaque rectangles without blending: the mask must call a rectangle opaque
// only when every pixel in it has full alpha, across the 64-pixel words of a row and at the edges.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/sdl/OpaqueMask.h"

namespace {

struct Case {
    const char* what;
    SDL_Rect rect;
    bool opaque;
};

TEST(OpaqueMask, ARectangleIsOpaqueOnlyWhenEveryPixelHasFullAlpha) {
    // 130 x 4: opaque except one half-transparent pixel at (100, 2) and a clear column at x = 129.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 130, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    auto* px = static_cast<uint32_t*>(s->pixels);
    const int stride = s->pitch / 4;
    px[2 * stride + 100] = SDL_MapRGBA(s->format, 10, 20, 30, 128);
    for (int y = 0; y < 4; ++y) px[y * stride + 129] = SDL_MapRGBA(s->format, 0, 0, 0, 0);
    eng::OpaqueMask mask(s);
    SDL_FreeSurface(s);

    const Case cases[] = {
        {"the first word", {0, 0, 64, 4}, true},
        {"across two words, clear of the soft pixel", {10, 0, 90, 4}, true},
        {"the soft pixel alone", {100, 2, 1, 1}, false},
        {"a row that holds the soft pixel", {0, 2, 129, 1}, false},
        {"rows around it", {0, 0, 129, 2}, true},
        {"the clear column", {120, 0, 10, 4}, false},
        {"outside the texture", {200, 0, 10, 4}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mask.isOpaque(c.rect), c.opaque) << c.what;
        EXPECT_EQ(mask.isOpaque(c.rect), c.opaque) << c.what << " (remembered)";
    }
}

TEST(OpaqueMask, SurfacesWithoutAlphaAreOpaqueUnlessAColourKeyCutsThem) {
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(plain, nullptr);
    eng::OpaqueMask plainMask(plain);
    EXPECT_TRUE(plainMask.isOpaque({0, 0, 8, 8}));
    SDL_SetColorKey(plain, SDL_TRUE, 0);
    eng::OpaqueMask keyedMask(plain);
    EXPECT_FALSE(keyedMask.isOpaque({0, 0, 8, 8}));
    SDL_FreeSurface(plain);
}

}  // namespace
