// Short-lived effect pictures: light and motion rather than objects, so they carry no dark outline and
// fade out to transparent edges, letting what lies under them show through.
#include <cmath>

#include "tools/artgen/Painter.h"
#include "tools/artgen/Recipes.h"

namespace artgen {

using namespace paint;

namespace {

void addStop(cairo_pattern_t* pattern, double at, const Rgb& c, double alpha) {
    cairo_pattern_add_color_stop_rgba(pattern, at, c.r, c.g, c.b, alpha);
}

// A radial glow from `core` through `glow` to nothing at radius r.
void radialGlow(cairo_t* cr, double cx, double cy, double r, const Rgb& core, const Rgb& glow, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(g, 0, core, alpha);
    addStop(g, 0.3, glow, alpha * 0.85);
    addStop(g, 1, glow, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

// A burst of light for a creature strike: tapered rays in the element's colour around a white-hot core.
// Params: color (the rays), color2 (the glow, default: the rays lightened), rays.
void drawBurst(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    const Rgb ray = p.color("color", "gold");
    const Rgb glow = p.str("color2").empty() ? lighter(ray, 0.45) : p.color("color2", "yellow");
    const int rays = std::max(4, std::min(24, p.integer("rays", 12)));
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    for (int i = 0; i < rays; ++i) {
        // Long and short rays alternate so the burst does not read as a regular star.
        const double a = 2 * kPi * i / rays + 0.13, len = r * (i % 2 == 0 ? 0.98 : 0.7),
                     half = kPi / rays * 0.42;
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.1, cx, cy, len);
        addStop(g, 0, lighter(ray, 0.5), 0.95);
        addStop(g, 0.6, ray, 0.75);
        addStop(g, 1, ray, 0);
        cairo_move_to(cr, cx + std::cos(a - half) * r * 0.12, cy + std::sin(a - half) * r * 0.12);
        cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        cairo_line_to(cr, cx + std::cos(a + half) * r * 0.12, cy + std::sin(a + half) * r * 0.12);
        cairo_close_path(cr);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    radialGlow(cr, cx, cy, r * 0.55, palette::white(), glow, 0.95);
    // A few sparkles flung outwards.
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * kPi * (i + 0.5) / 6, d = r * (0.55 + 0.1 * (i % 3));
        starPath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.09, r * 0.03, 4, 0);
        setRgb(cr, palette::white(), 0.9);
        cairo_fill(cr);
    }
}

// A thin shock ring that widens behind a burst. Params: color.
void drawRing(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    const Rgb c = p.color("color", "white");
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2, band = r * 0.16;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r - band * 2, cx, cy, r);
    addStop(g, 0, c, 0);
    addStop(g, 0.55, lighter(c, 0.6), 0.95);
    addStop(g, 1, c, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_arc_negative(cr, cx, cy, r - band * 2, 2 * kPi, 0);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A soft round dot, full in the middle and clear at the rim: tinted and scaled, it is every spark and
// ember of the play field. Params: color.
void drawSoftDot(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    const Rgb c = p.color("color", "white");
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(g, 0, c, 1);
    addStop(g, 0.3, c, 0.9);
    addStop(g, 0.65, c, 0.35);
    addStop(g, 1, c, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The guided game's dim with a soft round hole of light in the middle: scaled up and centred on what the
// player should touch, it darkens the rest of the field without hiding it. Params: color, alpha, hole
// (the clear radius as a share of the half size).
void drawSpotlight(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    const Rgb c = p.color("color", "night");
    const double alpha = std::max(0.0, std::min(1.0, p.num("alpha", 0.6)));
    const double hole = std::max(0.05, std::min(0.9, p.num("hole", 0.2)));
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * hole, cx, cy, r * std::min(1.0, hole * 1.9));
    addStop(g, 0, c, 0);
    addStop(g, 0.35, c, alpha * 0.35);
    addStop(g, 1, c, alpha);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // A faint warm rim marks the edge of the light.
    cairo_pattern_t* rim = cairo_pattern_create_radial(cx, cy, r * hole * 0.9, cx, cy, r * hole * 1.25);
    addStop(rim, 0, pal("cream"), 0);
    addStop(rim, 0.5, pal("cream"), 0.22);
    addStop(rim, 1, pal("cream"), 0);
    cairo_set_source(cr, rim);
    cairo_arc(cr, cx, cy, r * hole * 1.25, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
}

// Soft sun rays behind a reward, meant to turn slowly. Params: color, rays.
void drawRays(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    const Rgb c = p.color("color", "yellow");
    const int rays = std::max(6, std::min(32, p.integer("rays", 16)));
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.1, cx, cy, r);
    addStop(g, 0, lighter(c, 0.6), 0.85);
    addStop(g, 0.5, c, 0.45);
    addStop(g, 1, c, 0);
    for (int i = 0; i < rays; ++i) {
        const double a = 2 * kPi * i / rays, half = kPi / rays * 0.5;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a - half, a + half);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    radialGlow(cr, cx, cy, r * 0.5, palette::white(), c, 0.6);
}

}  // namespace artgen
