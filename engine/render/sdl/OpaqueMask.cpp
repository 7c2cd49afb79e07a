/*
 * Turns a surface's alpha channel into a bitmap once, then answers whether a rectangle is opaque
 * by comparing whole 64-bit words. The constructor settles the simple cases without a bitmap;
 * isOpaque looks in its table of earlier answers before it lets scan do the work. The surface is
 * not needed after construction.
 */
#include "engine/render/sdl/OpaqueMask.h"

#include <algorithm>

namespace eng {

OpaqueMask::OpaqueMask(SDL_Surface* surface) {
    if (!surface) return;
    width_ = surface->w;
    height_ = surface->h;
    const SDL_PixelFormat* format = surface->format;
    if (format->Amask == 0) {
        // Without alpha only a colour key (or a palette, which may carry one) makes pixels transparent.
        allOpaque_ = !format->palette && !SDL_HasColorKey(surface);
        return;
    }
    if (format->BytesPerPixel != 4) return;  // no bits: nothing is opaque
    // Rounded up to whole words: a width of 65 takes (65 + 63) / 64 = 2 words.
    wordsPerRow_ = (width_ + 63) / 64;
    bits_.assign(static_cast<size_t>(wordsPerRow_) * height_, 0);
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    const uint32_t amask = format->Amask;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<size_t>(y) * surface->pitch);
        uint64_t* out = &bits_[static_cast<size_t>(y) * wordsPerRow_];
        for (int x = 0; x < width_; ++x)
            if ((row[x] & amask) == amask) out[x >> 6] |= uint64_t(1) << (x & 63);
    }
    if (locked) SDL_UnlockSurface(surface);
}

bool OpaqueMask::isOpaque(const SDL_Rect& rect) {
    if (allOpaque_) return true;
    if (bits_.empty()) return false;
    // Each field gets 16 bits of the key, so values must fit in 16 bits for keys to be distinct.
    const uint64_t key = (uint64_t(uint16_t(rect.x)) << 48) | (uint64_t(uint16_t(rect.y)) << 32) |
                         (uint64_t(uint16_t(rect.w)) << 16) | uint64_t(uint16_t(rect.h));
    auto found = answers_.find(key);
    if (found != answers_.end()) return found->second;
    const bool opaque = scan(rect);
    answers_.emplace(key, opaque);
    return opaque;
}

bool OpaqueMask::scan(const SDL_Rect& rect) const {
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(width_, rect.x + rect.w), y1 = std::min(height_, rect.y + rect.h);
    if (x0 >= x1 || y0 >= y1) return false;
    for (int y = y0; y < y1; ++y) {
        const uint64_t* row = &bits_[static_cast<size_t>(y) * wordsPerRow_];
        for (int x = x0; x < x1;) {
            const int bit = x & 63, take = std::min(64 - bit, x1 - x);
            // Shifting a 64-bit value by 64 is undefined, so a full word has its own case. Columns
            // 60 to 69 take two steps: 4 bits from bit 60, then 6 bits from bit 0.
            const uint64_t want = (take == 64 ? ~uint64_t(0) : ((uint64_t(1) << take) - 1)) << bit;
            if ((row[x >> 6] & want) != want) return false;
            x += take;
        }
    }
    return true;
}

}  // namespace eng
