// Reward pictures: the medal a player earns at a level-up, a five-pointed gold star on crossed ribbons
// with a round face left plain for the level number the popup writes over it.
#include <cmath>

#include "tools/artgen/Painter.h"
#include "tools/artgen/Recipes.h"

namespace artgen {

using namespace paint;

// Params: color (the ribbons).
void drawLevelBadge(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    const Rgb ribbon = p.color("color", "red");
    const double s = std::min(w, h), line = lineFor(s), cx = w / 2, cy = h * 0.44, r = s * 0.4;
    // Two ribbon tails hanging below the star, notched at the ends.
    for (int d = -1; d <= 1; d += 2) {
        const double x0 = cx + d * r * 0.2, x1 = cx + d * r * 0.75, yTop = cy + r * 0.3, yEnd = h - line - 2;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x0 - d * r * 0.22, yTop);
        cairo_line_to(cr, x0 + d * r * 0.22, yTop);
        cairo_line_to(cr, x1 + d * r * 0.2, yEnd);
        cairo_line_to(cr, x1, yEnd - r * 0.16);
        cairo_line_to(cr, x1 - d * r * 0.22, yEnd);
        cairo_close_path(cr);
        shadeAndOutline(cr, d < 0 ? ribbon : darker(ribbon, 0.12), yTop, yEnd, line);
    }
    starPath(cr, cx, cy, r, r * 0.62, 5, 0);
    shadeAndOutline(cr, palette::gold(), cy - r, cy + r, line * 1.2);
    // The round face for the number, sunk a little into the star.
    ellipsePath(cr, cx, cy + r * 0.04, r * 0.5, r * 0.5);
    shadeAndOutline(cr, pal("cream"), cy - r * 0.46, cy + r * 0.54, line);
    gloss(cr, cx - r * 0.42, cy - r * 0.5, r * 0.22, r * 0.1, 0.8);
    // Sparkles at two of the points.
    for (int i = 0; i < 2; ++i) {
        const double a = -kPi / 2 + (i ? 2 : -2) * 2 * kPi / 5, sx = cx + std::cos(a) * r,
                     sy = cy + std::sin(a) * r;
        starPath(cr, sx, sy, r * 0.16, r * 0.05, 4, 0);
        setRgb(cr, palette::white(), 0.95);
        cairo_fill(cr);
    }
}

}  // namespace artgen
