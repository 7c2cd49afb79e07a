#include "engine/render/sdl/CanvasImage.h"

#include <algorithm>

namespace eng {
namespace {

// Shares `source` when it is RGBA32 already (the usual decoded PNG), else converts it.
SDL_Surface* asRgba32(SDL_Surface* source) {
    if (!source) return nullptr;
    if (source->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(source)) {
        ++source->refcount;
        return source;
    }
    return SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
}

}  // namespace

CanvasImage::CanvasImage(SDL_Surface* source) : pixels_(asRgba32(source)), opaque_(pixels_) {
    if (!pixels_) return;
    width_ = pixels_->w;
    height_ = pixels_->h;
    if (width_ > 0xFFFF) {  // runs address columns in 16 bits: such an image is left to SDL (invalid here)
        SDL_FreeSurface(pixels_);
        pixels_ = nullptr;
        return;
    }
    rowRuns_.reserve(static_cast<size_t>(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
        const uint32_t* p = row(y);
        for (int x = 0; x < width_;) {
            const uint32_t a = p[x] >> 24;  // RGBA32 keeps alpha in the top byte of a little-endian word
            int end = x + 1;
            if (a == 0) {
                while (end < width_ && (p[end] >> 24) == 0) ++end;
            } else {
                const bool opaque = a == 255;
                while (end < width_ && (p[end] >> 24) != 0 && ((p[end] >> 24) == 255) == opaque) ++end;
                runs_.push_back(Run{static_cast<uint16_t>(x), static_cast<uint16_t>(end - x), opaque});
            }
            x = end;
        }
    }
    rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
}

CanvasImage::~CanvasImage() {
    if (pixels_) SDL_FreeSurface(pixels_);
}

}  // namespace eng
