#include "tests/render/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace render_testing {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontClose>;

void drawText(SDL_Surface* target, TTF_Font* font, const std::string& text, int x, int y, SDL_Color color) {
    if (!font || text.empty()) return;
    Surface rendered(TTF_RenderUTF8_Blended(font, text.c_str(), color));
    if (!rendered) return;
    SDL_Rect at{x, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered.get(), nullptr, target, &at);
}

// Averages each block of source pixels into one (the pictures shrink by whole factors, so text stays
// legible where a nearest-pixel scale would drop strokes).
void shrinkInto(SDL_Surface* source, SDL_Surface* target, const SDL_Rect& cell) {
    const int blockX = std::max(1, source->w / cell.w);
    const int blockY = std::max(1, source->h / cell.h);
    for (int y = 0; y < cell.h; ++y) {
        auto* out = static_cast<uint8_t*>(target->pixels) + (cell.y + y) * target->pitch + 4 * cell.x;
        for (int x = 0; x < cell.w; ++x) {
            int sum[4] = {0, 0, 0, 0}, count = 0;
            for (int by = 0; by < blockY; ++by) {
                const int sy = y * source->h / cell.h + by;
                if (sy >= source->h) break;
                const auto* in = static_cast<const uint8_t*>(source->pixels) + sy * source->pitch;
                for (int bx = 0; bx < blockX; ++bx) {
                    const int sx = x * source->w / cell.w + bx;
                    if (sx >= source->w) break;
                    for (int c = 0; c < 4; ++c) sum[c] += in[4 * sx + c];
                    ++count;
                }
            }
            for (int c = 0; c < 3; ++c) out[4 * x + c] = static_cast<uint8_t>(sum[c] / std::max(1, count));
            out[4 * x + 3] = 255;
        }
    }
}

}  // namespace

bool writeContactSheet(const std::vector<ContactSheetEntry>& entries, const std::string& title,
                       const std::string& fontPath, const std::string& outPath,
                       const ContactSheetLayout& layout) {
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    Font captionFont(TTF_OpenFont(fontPath.c_str(), 14));
    Font titleFont(TTF_OpenFont(fontPath.c_str(), 22));
    const int rows = (static_cast<int>(entries.size()) + layout.columns - 1) / layout.columns;
    const int titleHeight = 40;
    const int pitchX = layout.cellWidth + layout.margin;
    const int pitchY = layout.cellHeight + layout.captionHeight + layout.margin;
    const int width = layout.margin + layout.columns * pitchX;
    const int height = titleHeight + layout.margin + rows * pitchY;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) return false;
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 34, 36, 44, 255));
    drawText(sheet.get(), titleFont.get(), title, layout.margin, 8, SDL_Color{240, 240, 240, 255});

    for (size_t i = 0; i < entries.size(); ++i) {
        const int column = static_cast<int>(i) % layout.columns;
        const int row = static_cast<int>(i) / layout.columns;
        SDL_Rect cell{layout.margin + column * pitchX, titleHeight + layout.margin + row * pitchY,
                      layout.cellWidth, layout.cellHeight};
        Surface loaded(IMG_Load(entries[i].picturePath.c_str()));
        Surface picture(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
        if (picture) {
            shrinkInto(picture.get(), sheet.get(), cell);
        } else {
            SDL_FillRect(sheet.get(), &cell, SDL_MapRGBA(sheet->format, 160, 30, 30, 255));
        }
        drawText(sheet.get(), captionFont.get(), entries[i].caption, cell.x + 2, cell.y + cell.h + 4,
                 SDL_Color{220, 220, 220, 255});
    }
    return IMG_SavePNG(sheet.get(), outPath.c_str()) == 0;
}

}  // namespace render_testing
