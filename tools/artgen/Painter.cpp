#include "tools/artgen/Painter.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace paint {
namespace {

// Outlines are stroked at twice their width behind the fill, so only the outer half shows: overlapping
// sub-paths (cloud lobes, blob bumps) then read as one shape with one outline.
void outlineBehindPreserve(cairo_t* cr, double line) {
    cairo_save(cr);
    setRgb(cr, palette::outline());
    cairo_set_line_width(cr, line * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Keeps the path, because the caller still has to fill it over the inner half of the stroke.
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
}

// Hinting is off for shapes and metrics, so glyphs scale smoothly with size instead of snapping to
// pixels. Measuring and drawing must both go through here, or the boxes would not match the drawn
// text.
void applyFont(cairo_t* cr, cairo_font_face_t* face, double size) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace

// An outline of 5 gives an offset of 4; a thin outline of 1 still gives 1, so an enabled shadow
// never vanishes.
double shadowOffset(const TextStyle& style) { return style.shadow ? std::max(1.0, style.outlineWidth * 0.8) : 0.0; }

void setRgb(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Line width grows with the shape: 66 gives 3, sizes up to 33 give 1.5, and sizes from 110 give 5.
double lineFor(double size) { return std::max(1.5, std::min(5.0, size / 22.0)); }

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius beyond half the shorter side would make the corners overlap: 100 x 20 with r = 30
    // is cut to 10 and becomes a pill.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub-path, cairo would join the previous point to the start of the arc with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the context into an error state and stop all later drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // Undoes the scale before anything is stroked. The path keeps its shape, while the line width
    // stays even all round.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Tips and notches alternate at equal angles; subtracting a quarter turn puts the first
        // tip at the top. Five points give ten corners, 36 degrees apart.
        double a = rotation - kPi / 2 + i * kPi / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Points to the right. For 100 x 50 the shaft is 21 high, from y + 14.5 to y + 35.5, and the head
// takes the last 45 of the width.
void arrowPath(cairo_t* cr, double x, double y, double w, double h) {
    double shaft = h * 0.42, head = w * 0.45;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y + (h - shaft) / 2);
    cairo_line_to(cr, x + w - head, y + (h - shaft) / 2);
    cairo_line_to(cr, x + w - head, y);
    cairo_line_to(cr, x + w, y + h / 2);
    cairo_line_to(cr, x + w - head, y + h);
    cairo_line_to(cr, x + w - head, y + (h + shaft) / 2);
    cairo_line_to(cr, x, y + (h + shaft) / 2);
    cairo_close_path(cr);
}

void flamePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.95, cy + r, cx - r * 0.9, cy + r * 0.05, cx - r * 0.45, cy - r * 0.35);
    cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.05, cx - r * 0.25, cy + r * 0.05, cx - r * 0.15, cy);
    cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.55, cx, cy - r * 0.8, cx + r * 0.1, cy - r * 1.0);
    cairo_curve_to(cr, cx + r * 0.15, cy - r * 0.6, cx + r * 0.8, cy - r * 0.3, cx + r * 0.75, cy + r * 0.35);
    cairo_curve_to(cr, cx + r * 0.7, cy + r * 0.85, cx + r * 0.35, cy + r, cx, cy + r);
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.45, cx + r * 0.78, cy - r * 0.05, cx + r * 0.78,
                   cy + r * 0.32);
    cairo_curve_to(cr, cx + r * 0.78, cy + r * 0.78, cx + r * 0.42, cy + r, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.42, cy + r, cx - r * 0.78, cy + r * 0.78, cx - r * 0.78, cy + r * 0.32);
    cairo_curve_to(cr, cx - r * 0.78, cy - r * 0.05, cx - r * 0.3, cy - r * 0.45, cx, cy - r);
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double size) {
    double s = size / 2;
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, goes up the left side to the notch and returns down the right. For
    // size 100 the tip lies 45 below the centre and the notch 17.5 above it.
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.2, cy + s * 0.1, cx - s * 0.9, cy - s * 0.95, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.95, cx + s * 1.2, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void cloudPath(cairo_t* cr, double x, double y, double w, double h, int seed) {
    // Lobes along an ellipse, alternating big and small, with a flat-ish bottom.
    unsigned state = 2166136261u ^ static_cast<unsigned>(seed * 16777619);
    // A small generator held in local state, so the same seed redraws the same cloud. It uses the
    // upper bits, as the low bits of such a generator repeat quickly, and answers 0 to 1.
    auto rnd = [&state]() {
        state = state * 1664525u + 1013904223u;
        return ((state >> 8) & 0xffff) / 65535.0;
    };
    double cx = x + w / 2, cy = y + h * 0.55;
    int lobes = 7;
    for (int i = 0; i < lobes; ++i) {
        // y grows downward, so pi to 2 pi runs over the top: lobe 0 is at the left, lobe 3 at the
        // top and lobe 6 at the right.
        double a = kPi + i * kPi / (lobes - 1);  // across the top half, left to right
        double big = (i % 2 == 0) ? 1.0 : 0.8;
        double r = h * (0.26 + 0.06 * rnd()) * big;
        double lx = cx + std::cos(a) * (w / 2 - r * 0.95);
        double ly = cy + std::sin(a) * (h * 0.55 - r * 1.0);
        ellipsePath(cr, lx, ly, r, r);
    }
    // The body joins the lobes. All ellipses run in the same direction, so under cairo's default
    // winding rule their overlaps stay filled.
    ellipsePath(cr, cx, cy + h * 0.08, w * 0.42, h * 0.33);
}

// Paints and consumes the current path. `top` and `bottom` place the gradient in user coordinates
// and should span the shape; beyond them the end colours continue.
void shadeAndOutline(cairo_t* cr, const Rgb& base, double top, double bottom, double line) {
    outlineBehindPreserve(cr, line);
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, top, 0, bottom);
    Rgb hi = lighter(base, 0.45), lo = darker(base, 0.22);
    cairo_pattern_add_color_stop_rgb(pat, 0.0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(pat, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(pat, 1.0, lo.r, lo.g, lo.b);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

void sphereFillPreserve(cairo_t* cr, const Rgb& base, double cx, double cy, double r) {
    // The small inner circle sits up and to the left of the centre, so the light seems to come
    // from there. The outer circle goes slightly past r, so the darkest tone is not quite reached
    // at the rim.
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05);
    Rgb hi = lighter(base, 0.55), lo = darker(base, 0.32);
    cairo_pattern_add_color_stop_rgb(pat, 0.0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(pat, 0.4, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(pat, 1.0, lo.r, lo.g, lo.b);
    cairo_set_source(cr, pat);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pat);
}

void sphereAndOutline(cairo_t* cr, const Rgb& base, double cx, double cy, double r, double line) {
    outlineBehindPreserve(cr, line);
    sphereFillPreserve(cr, base, cx, cy, r);
    // The fill kept the path; left in place, it would become part of the next shape.
    cairo_new_path(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    // The ellipse is added to the current path, so a leftover path would be filled with the
    // highlight too.
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    cairo_pattern_add_color_stop_rgba(pat, 0.0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(pat, 1.0, 1, 1, 1, alpha * 0.1);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

void padlock(cairo_t* cr, double cx, double cy, double r, double line, const Rgb& body) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, cx, cy - r * 0.1, r * 0.42, kPi, 2 * kPi);
    cairo_line_to(cr, cx + r * 0.42, cy + r * 0.1);
    cairo_move_to(cr, cx - r * 0.42, cy + r * 0.1);
    cairo_line_to(cr, cx - r * 0.42, cy - r * 0.1);
    setRgb(cr, palette::outline());
    cairo_set_line_width(cr, r * 0.3 + line * 2);
    cairo_stroke_preserve(cr);
    setRgb(cr, pal("silver"));
    cairo_set_line_width(cr, r * 0.3);
    cairo_stroke(cr);
    cairo_restore(cr);
    roundedRectPath(cr, cx - r * 0.72, cy + r * 0.02, r * 1.44, r * 0.96, r * 0.2);
    shadeAndOutline(cr, body, cy, cy + r, line);
    ellipsePath(cr, cx, cy + r * 0.4, r * 0.14, r * 0.14);
    cairo_rectangle(cr, cx - r * 0.06, cy + r * 0.4, r * 0.12, r * 0.3);
    setRgb(cr, darker(body, 0.55));
    cairo_fill(cr);
    gloss(cr, cx - r * 0.35, cy + r * 0.2, r * 0.2, r * 0.1, 0.7);
}

void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Drawing a unit circle in scaled space stretches the radial fade along with it, so it reaches
    // zero exactly at the ellipse's edge.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* pat = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    Rgb s = palette::shadow();
    cairo_pattern_add_color_stop_rgba(pat, 0.0, s.r, s.g, s.b, 0.35);
    cairo_pattern_add_color_stop_rgba(pat, 1.0, s.r, s.g, s.b, 0.0);
    cairo_set_source(cr, pat);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

void eye(cairo_t* cr, double cx, double cy, double r, double lookX, double lookY) {
    double line = std::max(1.2, r * 0.14);
    ellipsePath(cr, cx, cy, r, r * 1.08);
    outlineBehindPreserve(cr, line);
    setRgb(cr, palette::white());
    cairo_fill(cr);
    double pr = r * 0.55;
    // With lookX and lookY from -1 to 1 the pupil stays inside sideways: for r = 20 it has radius
    // 11 and moves by at most 7.2, so its edge reaches 18.2.
    double px = cx + lookX * (r - pr) * 0.8, py = cy + lookY * (r - pr) * 0.8;
    ellipsePath(cr, px, py, pr, pr * 1.1);
    setRgb(cr, palette::outline());
    cairo_fill(cr);
    ellipsePath(cr, px - pr * 0.35, py - pr * 0.4, pr * 0.34, pr * 0.34);
    setRgb(cr, palette::white());
    cairo_fill(cr);
}

void closedEye(cairo_t* cr, double cx, double cy, double r, bool cross) {
    cairo_save(cr);
    setRgb(cr, palette::outline());
    cairo_set_line_width(cr, std::max(1.5, r * 0.32));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (cross) {
        double d = r * 0.7;
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx - d, cy + d);
    } else {
        // The arc runs from 207 to 333 degrees through 270, which is the top as y grows downward,
        // so the lid bows upward.
        cairo_arc(cr, cx, cy + r * 0.35, r * 0.75, kPi * 1.15, kPi * 1.85);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

TextBox measureText(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, const TextStyle& style) {
    cairo_save(cr);
    applyFont(cr, face, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    cairo_restore(cr);
    TextBox box;
    // The outline adds its width on both sides; the shadow falls straight down and so adds to the
    // height alone.
    box.width = ext.width + 2 * style.outlineWidth;
    box.height = ext.height + 2 * style.outlineWidth + shadowOffset(style);
    return box;
}

TextStyle fitText(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, TextStyle style, double maxW,
                  double maxH) {
    // Shrinks by 6 percent a step until the text fits or the size is 6 or less, so the result can
    // still be too wide. Size 15 gets there after 15 steps, at about 5.9.
    for (int i = 0; i < 40; ++i) {
        TextBox box = measureText(cr, face, utf8, style);
        if ((box.width <= maxW && box.height <= maxH) || style.size <= 6) break;
        style.size *= 0.94;
        style.outlineWidth = std::max(1.0, style.outlineWidth * 0.94);
    }
    return style;
}

// Measures the bare glyphs, without the outline and shadow that measureText adds. yBearing is
// normally negative, as the ink starts above the baseline.
TextMetrics textMetrics(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, double size) {
    cairo_save(cr);
    applyFont(cr, face, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    cairo_restore(cr);
    TextMetrics m;
    m.xBearing = ext.x_bearing;
    m.yBearing = ext.y_bearing;
    m.width = ext.width;
    m.height = ext.height;
    m.xAdvance = ext.x_advance;
    m.ascent = fext.ascent;
    m.descent = fext.descent;
    return m;
}

void drawTextAt(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, const TextStyle& style, double x,
                double baselineY) {
    if (utf8.empty()) return;
    cairo_save(cr);
    applyFont(cr, face, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    double sd = shadowOffset(style);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Doubled because the gradient fill later covers the inner half of the stroke.
    cairo_set_line_width(cr, style.outlineWidth * 2);
    if (sd > 0) {
        cairo_move_to(cr, x, baselineY + sd);
        cairo_text_path(cr, utf8.c_str());
        setRgb(cr, darker(style.outline, 0.5));
        cairo_stroke_preserve(cr);
        // Stroke and fill together give the shadow the full outlined silhouette. The fill also
        // clears the path before the text is laid down again.
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, baselineY);
    cairo_text_path(cr, utf8.c_str());
    setRgb(cr, style.outline);
    cairo_stroke_preserve(cr);
    // The minimum of 1 keeps the gradient from collapsing for text without ink, such as a space.
    double top = baselineY + ext.y_bearing, bottom = top + std::max(1.0, ext.height);
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(pat, 0.0, style.top.r, style.top.g, style.top.b);
    cairo_pattern_add_color_stop_rgb(pat, 1.0, style.bottom.r, style.bottom.g, style.bottom.b);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

void drawText(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, const TextStyle& style, double cx,
              double cy) {
    if (utf8.empty()) return;
    TextMetrics m = textMetrics(cr, face, utf8, style.size);
    double sd = shadowOffset(style);
    // Centres the ink rather than the advance box, and lifts it by half the shadow so both are
    // centred together. With ink 20 high standing on the baseline and a shadow of 2, the baseline
    // is cy + 9 and the whole spans cy - 11 to cy + 11.
    drawTextAt(cr, face, utf8, style, cx - (m.xBearing + m.width / 2), cy - (m.yBearing + m.height / 2) - sd / 2);
}

}  // namespace paint
}  // namespace artgen
