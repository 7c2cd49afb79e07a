// The bonus-stage roulette: the ten-sector wheel with its multipliers, the glow over the chosen sector,
// the pointer at the wheel's centre and the stick the character strikes the wheel with.
// Sector i is centred i × 36 degrees clockwise from the top, so turning the wheel counter-clockwise by
// b sectors brings sector (i + b) mod 10 under the pointer.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/Painter.h"
#include "tools/artgen/Recipes.h"

namespace artgen {
namespace {

using namespace paint;

// Clockwise from the top, in cairo's y-down space.
double sectorAngle(double degreesFromTop) {
    return (degreesFromTop - 90.0) * kPi / 180.0;
}

void wedgePath(cairo_t* cr, double cx, double cy, double r, double fromDeg, double toDeg) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, sectorAngle(fromDeg), sectorAngle(toDeg));
    cairo_close_path(cr);
}

// The multipliers, sector by sector, from the "values" text ("4,1,2,..."; default: the game's table).
std::vector<int> wheelValues(const RecipeParams& p) {
    std::vector<int> values;
    const std::string text = p.str("values", "4,1,2,3,2,3,1,2,3,2");
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string piece = text.substr(start, comma - start);
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos) {
            p.fail("\"values\" expects numbers separated by commas");
            break;
        }
        values.push_back(std::stoi(piece));
        start = comma + 1;
    }
    if (values.size() < 2) {
        p.fail("\"values\" needs at least two sectors");
        values = {1, 1};
    }
    return values;
}

Rgb colorForValue(int value) {
    switch (value) {
        case 4:
            return pal("gold");
        case 3:
            return pal("red");
        case 2:
            return pal("blue");
        default:
            return pal("green");
    }
}

}  // namespace

void drawRoulette(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx) {
    const std::vector<int> values = wheelValues(p);
    const int n = static_cast<int>(values.size());
    const double sector = 360.0 / n;
    const double cx = w / 2, cy = h / 2, size = std::min(w, h);
    const double line = lineFor(size), outer = size / 2 - line - 1, rim = outer * 0.1, face = outer - rim;

    // Wooden rim with a light at every sector border.
    ellipsePath(cr, cx, cy, outer, outer);
    sphereAndOutline(cr, p.color("rim", "wood"), cx, cy, outer, line);
    for (int i = 0; i < n; ++i) {
        const double a = sectorAngle((i + 0.5) * sector);
        const double lx = cx + std::cos(a) * (face + rim / 2), ly = cy + std::sin(a) * (face + rim / 2);
        ellipsePath(cr, lx, ly, rim * 0.3, rim * 0.3);
        setRgb(cr, lighter(pal("yellow"), 0.4));
        cairo_fill(cr);
    }
    // The sectors, each in the colour of its multiplier.
    for (int i = 0; i < n; ++i) {
        wedgePath(cr, cx, cy, face, (i - 0.5) * sector, (i + 0.5) * sector);
        cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, face * 0.15, cx, cy, face);
        const Rgb base = colorForValue(values[i]);
        const Rgb hi = lighter(base, 0.35), lo = darker(base, 0.12);
        cairo_pattern_add_color_stop_rgb(pat, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(pat, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, pat);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(pat);
        setRgb(cr, lighter(palette::cream(), 0.3));
        cairo_set_line_width(cr, std::max(2.0, line * 0.7));
        cairo_stroke(cr);
    }
    ellipsePath(cr, cx, cy, face, face);
    setRgb(cr, palette::outline());
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // "x4" and so on, upright when the sector is at the top.
    for (int i = 0; i < n; ++i) {
        const std::string text = "x" + std::to_string(values[i]);
        TextStyle style;
        style.size = face * 0.26;
        style.top = palette::white();
        style.bottom = lighter(palette::cream(), 0.1);
        style.outline = darker(colorForValue(values[i]), 0.7);
        style.outlineWidth = std::max(2.0, style.size / 8);
        style = fitText(cr, ctx.font, text, style, face * 2 * std::sin(kPi / n) * 0.62, face * 0.32);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * sector * kPi / 180.0);
        drawText(cr, ctx.font, text, style, 0, -face * 0.68);
        cairo_restore(cr);
    }
    // The hub the pointer turns on.
    ellipsePath(cr, cx, cy, face * 0.2, face * 0.2);
    sphereAndOutline(cr, p.color("hub", "woodDark"), cx, cy, face * 0.2, line);
}

void drawRouletteGlow(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    // Same geometry as the wheel: the glow covers the top sector of a wheel of the same size.
    const int n = std::max(2, p.integer("sectors", 10));
    const double sector = 360.0 / n;
    const double cx = w / 2, cy = h / 2, size = std::min(w, h);
    const double line = lineFor(size), outer = size / 2 - line - 1, face = outer * 0.9;
    wedgePath(cr, cx, cy, face, -sector / 2, sector / 2);
    const Rgb glow = p.color("color", "yellow");
    setRgb(cr, lighter(glow, 0.6), 0.35);
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setRgb(cr, glow, 0.55);
    cairo_set_line_width(cr, line * 3.2);
    cairo_stroke_preserve(cr);
    setRgb(cr, palette::white());
    cairo_set_line_width(cr, line * 1.2);
    cairo_stroke(cr);
}

void drawRoulettePointer(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    // A needle pointing up from a round hub near the bottom; the layout anchors the picture at the hub.
    const double line = lineFor(w);
    const double hubR = w / 2 - line - 1, hubY = h - hubR - line - 1, tip = line + 2;
    const Rgb color = p.color("color", "red");
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, tip);
    cairo_line_to(cr, w / 2 + hubR * 0.62, hubY);
    cairo_line_to(cr, w / 2 - hubR * 0.62, hubY);
    cairo_close_path(cr);
    shadeAndOutline(cr, color, tip, hubY, line);
    ellipsePath(cr, w / 2, hubY, hubR, hubR);
    sphereAndOutline(cr, color, w / 2, hubY, hubR, line);
    ellipsePath(cr, w / 2, hubY, hubR * 0.38, hubR * 0.38);
    sphereAndOutline(cr, pal("gold"), w / 2, hubY, hubR * 0.38, line * 0.7);
    gloss(cr, w / 2 - hubR * 0.35, hubY - hubR * 0.45, hubR * 0.28, hubR * 0.16);
}

void drawStick(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    // A wooden handle with a round striking head at the top.
    const double line = lineFor(w);
    const double headR = w / 2 - line - 1, headY = headR + line + 1;
    const double handleW = w * 0.3;
    roundedRectPath(cr, (w - handleW) / 2, headY, handleW, h - headY - line - 1, handleW / 2);
    shadeAndOutline(cr, p.color("handle", "wood"), headY, h, line);
    // A grip band near the bottom.
    roundedRectPath(cr, (w - handleW * 1.3) / 2, h - h * 0.2, handleW * 1.3, h * 0.1, handleW * 0.3);
    shadeAndOutline(cr, pal("woodDark"), h * 0.8, h * 0.9, line * 0.8);
    ellipsePath(cr, w / 2, headY, headR, headR);
    sphereAndOutline(cr, p.color("color", "red"), w / 2, headY, headR, line);
    gloss(cr, w / 2 - headR * 0.3, headY - headR * 0.4, headR * 0.35, headR * 0.2);
}

}  // namespace artgen
