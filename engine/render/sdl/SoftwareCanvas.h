// The headless renderer's own drawing into its RGBA32 target: copies of textures at their size (tinted,
// faded, mirrored, or written over opaque ground without blending) and textured triangles through an
// affine span rasteriser, and colour fills. SDL's software renderer does the same work several times
// slower (a blended copy per label, a generic triangle walk per rotated sprite, a format lookup per pixel
// of a translucent fill); these loops give the same pixels for copies and fills and cover the same pixels
// with triangles:
//   - copies and triangles blend as PixelBlend.h says;
//   - triangles snap their corners to whole pixels, cover the pixels whose centres lie inside (edges owned
//     top-left), and mix the four nearest texels (in premultiplied alpha) of a map that spans one texel
//     fewer than the triangle's texture rectangle; SDL takes the nearest texel, which leaves the soft edges
//     of turned pictures stepped;
//   - a fill blends as PixelBlend.h's blendFill says (a colour at full alpha replaces). Opaque fills wait
//     until anything else is drawn or resolve() is called, and a later one takes its pixels out of the
//     earlier ones, so stacked opaque layers (a sky of bands) store each pixel once.
// Main thread only; the target and the images belong to the caller.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/sdl/CanvasImage.h"
#include "engine/render/sdl/PixelBlend.h"

namespace eng {

class SoftwareCanvas {
  public:
    /// The RGBA32 surface drawn into (null: nothing is drawn). Resets the clip to the whole surface.
    void setTarget(SDL_Surface* target);
    /// Draws stay inside `rect` (target pixels), intersected with the target.
    void setClip(const SDL_Rect& rect);

    /// `src` of `image` to the target at (x, y) at its size, mirrored across by `flipX` and down by `flipY`.
    /// `replace` writes the modulated pixels without blending (the caller knows `src` is opaque).
    void copy(const CanvasImage& image, SDL_Rect src, int x, int y, bool flipX, bool flipY, Modulation mod,
              bool replace);

    /// One textured triangle: corners in target pixels, texture coordinates in [0, 1] of `image`.
    struct Corner {
        float x, y, u, v;
    };
    void drawTriangle(const CanvasImage& image, const Corner& a, const Corner& b, const Corner& c,
                      Modulation mod);

    /// `rect` (target pixels) filled with `color`: written at full alpha, blended below it.
    void fill(const SDL_Rect& rect, Modulation color);
    /// Writes the opaque fills that wait; call before anything else reads or draws into the target.
    void resolve();

  private:
    uint32_t* targetRow(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                           static_cast<size_t>(y) * target_->pitch);
    }

    SDL_Surface* target_ = nullptr;
    SDL_Rect clip_{0, 0, 0, 0};
    struct Opaque {
        SDL_Rect area;  // clipped, apart from every other waiting one
        uint32_t pixel;
    };
    std::vector<Opaque> waiting_;
};

}  // namespace eng
