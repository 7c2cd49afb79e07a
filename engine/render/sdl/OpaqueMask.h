// Which pixels of a texture are fully opaque, one bit each, taken from its surface when the texture is
// made. The software renderer copies a rectangle that is opaque all over without blending, which is
// several times cheaper than blending it (backgrounds, panels, the top band of the game screen).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class OpaqueMask {
  public:
    /// Reads the alpha of `surface`. Surfaces without alpha, palette or colour key are opaque all over;
    /// other formats than 32 bits per pixel with alpha are treated as never opaque.
    explicit OpaqueMask(SDL_Surface* surface);

    /// True when every pixel of `rect` (clipped to the texture) has full alpha; answers are remembered.
    bool isOpaque(const SDL_Rect& rect);

  private:
    bool scan(const SDL_Rect& rect) const;

    int width_ = 0, height_ = 0;
    bool allOpaque_ = false;
    std::vector<uint64_t> bits_;  // row-major, (width_ + 63) / 64 words per row
    int wordsPerRow_ = 0;
    std::unordered_map<uint64_t, bool> answers_;
};

}  // namespace eng
