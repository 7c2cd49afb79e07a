#include "engine/render/sdl/CanvasImage.h"

#include <algorithm>

namespace eng {
namespace {

constexpr int kShortestCopiedRun = 8;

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
            int end = x + 1;
            const uint32_t a = p[x] >> 24;  // RGBA32 keeps alpha in the top byte of a little-endian word
            if (a == 0) {
                while (end < width_ && (p[end] >> 24) == 0) ++end;
            } else {
                const bool opaque = a == 255;
                while (end < width_ && (p[end] >> 24) != 0 && ((p[end] >> 24) == 255) == opaque) ++end;
                // Short opaque stretches (the strokes of text) join the blended run beside them: a long
                // run blends two pixels at a time, many short ones mostly one by one.
                const bool copied = opaque && end - x >= kShortestCopiedRun;
                Run* last = runs_.size() > rowRuns_.back() ? &runs_.back() : nullptr;
                if (last && !copied && !last->opaque && last->x + last->length == x)
                    last->length = static_cast<uint16_t>(end - last->x);
                else
                    runs_.push_back(Run{static_cast<uint16_t>(x), static_cast<uint16_t>(end - x), copied});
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
