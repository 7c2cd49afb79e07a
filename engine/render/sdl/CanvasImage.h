// The pixels of one texture as the headless renderer's own drawing reads them: an RGBA32 copy, each row's
// runs of inked pixels (clear pixels are no run, so the gaps of text and the margins of sprites are never
// read; long runs that are opaque all through are copied, the others blended), and the opacity mask that lets
// opaque rectangles be written without blending.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/sdl/OpaqueMask.h"

namespace eng {

class CanvasImage {
  public:
    /// Reads `source` (any format) as RGBA32, sharing it when it is RGBA32 already, else copying it;
    /// an empty image when it cannot. `source` stays the caller's.
    explicit CanvasImage(SDL_Surface* source);
    ~CanvasImage();
    CanvasImage(const CanvasImage&) = delete;
    CanvasImage& operator=(const CanvasImage&) = delete;

    bool valid() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Row `y` (0 <= y < height), RGBA32 pixels as 32-bit words.
    const uint32_t* row(int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels_->pixels) +
                                                 static_cast<size_t>(y) * pixels_->pitch);
    }
    /// A run of pixels of one row, none of them clear; `opaque` when all of them are (then it is a long one:
    /// short opaque stretches are part of the partly clear runs beside them).
    struct Run {
        uint16_t x = 0, length = 0;
        bool opaque = false;
    };
    /// The runs of row `y`, left to right: [first, last).
    const Run* runsBegin(int y) const { return runs_.data() + rowRuns_[static_cast<size_t>(y)]; }
    const Run* runsEnd(int y) const { return runs_.data() + rowRuns_[static_cast<size_t>(y) + 1]; }
    /// True when every pixel of `rect` has full alpha.
    bool isOpaque(const SDL_Rect& rect) const { return opaque_.isOpaque(rect); }
    /// The RGBA32 copy itself (for scaling it).
    SDL_Surface* surface() const { return pixels_; }

  private:
    SDL_Surface* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<Run> runs_;
    std::vector<uint32_t> rowRuns_;  // row y's runs start at rowRuns_[y]; one entry past the last row
    mutable OpaqueMask opaque_;
};

}  // namespace eng
