// Pictures that help every player read the game: the shape marks that tell the bubble colours apart
// without colour, and the ring around the button the keyboard or a controller has in focus.
#include <cmath>

#include "tools/artgen/Painter.h"
#include "tools/artgen/Recipes.h"

namespace artgen {
namespace {

using namespace paint;

/// The mark of one colour as a closed path centred on (cx, cy) with outer radius r: a star for
/// yellow, a diamond for blue, a triangle pointing up for red. Shapes differ in outline, not only in
/// size, so they read apart at trace-dot size too.
void markPath(cairo_t* cr, const std::string& mark, double cx, double cy, double r) {
    cairo_new_path(cr);
    if (mark == "star") {
        for (int i = 0; i < 10; ++i) {
            double a = -kPi / 2 + i * kPi / 5, d = i % 2 == 0 ? r : r * 0.45;
            double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
    } else if (mark == "diamond") {
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.78, cy);
        cairo_line_to(cr, cx, cy + r);
        cairo_line_to(cr, cx - r * 0.78, cy);
    } else {  // triangle
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.95, cy + r * 0.7);
        cairo_line_to(cr, cx - r * 0.95, cy + r * 0.7);
    }
    cairo_close_path(cr);
}

}  // namespace

void drawMarkedBubble(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx) {
    const std::string mark = p.str("mark", "triangle");
    const double s = std::min(w, h), cx = w / 2, cy = h / 2 + s * 0.02;
    if (p.flag("dot", false)) {
        // A trace dot is drawn white and tinted by the shot's colour: a white disc with a dark mark
        // keeps the mark dark under every tint.
        ellipsePath(cr, w / 2, h / 2, s / 2 - 0.5, s / 2 - 0.5);
        setRgb(cr, palette::white(), 1.0);
        cairo_fill(cr);
        markPath(cr, mark, cx, cy, s * 0.36);
        setRgb(cr, pal("outline"), 0.9);
        cairo_fill(cr);
        return;
    }
    drawBubble(cr, w, h, p, ctx);
    // A white mark with a dark rim sits in the middle of the ball, over the shine.
    const double r = s * 0.25, line = std::max(1.2, s * 0.045);
    markPath(cr, mark, cx, cy, r);
    setRgb(cr, palette::white(), 0.95);
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, line);
    setRgb(cr, pal("outline"), 0.85);
    cairo_stroke(cr);
}

void drawFocusRing(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    // A rounded double ring: a soft glow outside, a bright gold line, a dark inner edge so it reads on
    // light and dark buttons alike. Drawn as a nine-slice: the corners carry the shape.
    const double radius = p.num("radius", 18), glow = 6;
    auto rounded = [&](double inset, double r) {
        double x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
        cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
        cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2, kPi);
        cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    };
    for (int i = 0; i < 4; ++i) {
        rounded(glow - i * 1.5 + 2, radius + 2);
        cairo_set_line_width(cr, 3 + i * 2.5);
        setRgb(cr, pal("orange"), 0.16);
        cairo_stroke(cr);
    }
    rounded(glow + 2, radius);
    cairo_set_line_width(cr, 7);
    setRgb(cr, pal("orange"), 1.0);
    cairo_stroke(cr);
    rounded(glow + 2, radius);
    cairo_set_line_width(cr, 4.5);
    setRgb(cr, pal("yellow"), 1.0);
    cairo_stroke(cr);
    rounded(glow + 2, radius);
    cairo_set_line_width(cr, 2);
    setRgb(cr, palette::white(), 0.9);
    cairo_stroke(cr);
    rounded(glow + 5, radius - 3);
    cairo_set_line_width(cr, 1.5);
    setRgb(cr, pal("outline"), 0.6);
    cairo_stroke(cr);
}

}  // namespace artgen
