// Interface pieces: buttons, scale-9 panels, gauges, grade badges, numbers and text frames.
#include <algorithm>
#include <cmath>

#include "tools/artgen/Painter.h"
#include "tools/artgen/Recipes.h"

namespace artgen {
namespace {

using namespace paint;

// Paints a capsule-shaped white highlight, since a radius of h / 2 rounds the ends fully. Opacity
// falls from alpha at the top to 8% of it at the bottom. The fill uses up the current path, and
// the pattern stays the context's source, so callers must set their own source before painting
// again.
void glossBand(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    roundedRectPath(cr, x, y, w, h, h / 2);
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, alpha * 0.08);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

TextStyle labelStyle(double size, const Rgb& outline) {
    TextStyle style;
    style.size = size;
    style.top = palette::white();
    style.bottom = lighter(palette::cream(), 0.2);
    style.outline = outline;
    // The floor of 2 takes over below size 18; at size 36 the outline is 4 wide.
    style.outlineWidth = std::max(2.0, size / 9);
    return style;
}

}  // namespace

void drawButton(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx) {
    bool disabled = p.flag("disabled", false);
    bool pressed = p.flag("pressed", false);
    Rgb base = disabled ? pal("grey") : p.color("color", "green");
    if (pressed) base = darker(base, 0.12);
    double line = lineFor(std::min(w, h)), lip = std::max(3.0, h * 0.08), m = line + 1;
    double fx = m, fw = w - 2 * m, fh = h - 2 * m - lip;
    double fy = pressed ? m + lip : m;
    double r = std::min(fh * 0.42, 28.0);
    if (!pressed) {
        roundedRectPath(cr, fx, fy + lip, fw, fh, r);
        shadeAndOutline(cr, darker(base, 0.45), fy + lip, fy + lip + fh, line);
    }
    roundedRectPath(cr, fx, fy, fw, fh, r);
    shadeAndOutline(cr, base, fy, fy + fh, line);
    glossBand(cr, fx + r * 0.6, fy + fh * 0.08, fw - r * 1.2, fh * 0.36, pressed ? 0.35 : 0.6);
    std::string text = p.str("text");
    if (!text.empty()) {
        TextStyle style = labelStyle(p.num("fontSize", fh * 0.5), darker(base, 0.65));
        if (disabled) style.bottom = lighter(pal("grey"), 0.6);
        if (p.flag("plainText", false)) {
            // Reads like a layout label set on a plain button, so it matches the buttons beside it.
            style.bottom = style.top;
            style.outlineWidth = 0;
            style.shadow = false;
        }
        style = fitText(cr, ctx.font, text, style, fw - r, fh * 0.82);
        drawText(cr, ctx.font, text, style, w / 2, fy + fh / 2);
    }
}

void drawPanel(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    // Any style other than "inner" gets the popup look, a thick border with a separate face inside
    // it.
    bool inner = p.str("style", "popup") == "inner";
    Rgb face = p.color("color", inner ? "paper" : "cream");
    Rgb border = p.color("border", inner ? "woodDark" : "wood");
    double line = lineFor(std::min(w, h)), m = line + 1;
    double r = p.num("radius", std::min(w, h) * 0.22);
    if (inner) {
        roundedRectPath(cr, m, m, w - 2 * m, h - 2 * m, r);
        setRgb(cr, face);
        // The preserving calls keep one path alive for the fill, the clip, the shadow and the
        // final stroke. A plain fill or clip here would leave the later steps nothing to draw.
        cairo_fill_preserve(cr);
        // A soft inner shadow along the top edge makes the panel look sunk into its frame.
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_pattern_t* pat = cairo_pattern_create_linear(0, m, 0, m + h * 0.3);
        Rgb s = darker(face, 0.3);
        cairo_pattern_add_color_stop_rgba(pat, 0, s.r, s.g, s.b, 0.45);
        // Past its last stop the gradient carries on with that stop's colour, here fully
        // transparent, so the lower 70% of the face is left unchanged by the shadow fill.
        cairo_pattern_add_color_stop_rgba(pat, 1, s.r, s.g, s.b, 0.0);
        cairo_set_source(cr, pat);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(pat);
        // Restoring lifts the clip but keeps the path, which cairo does not store with the saved
        // state. The stroke is centred on the path, so with the clip still active its outer half
        // would be cut off.
        cairo_restore(cr);
        setRgb(cr, border);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        return;
    }
    roundedRectPath(cr, m, m, w - 2 * m, h - 2 * m, r);
    shadeAndOutline(cr, border, m, h - m, line);
    double band = std::max(6.0, std::min(w, h) * 0.08);
    // Taking the band off the radius keeps the inner corners concentric with the outer ones. With
    // a radius of 22 and a band of 8 the face gets 14; the minimum of 2 covers radii close to or
    // below the band width.
    roundedRectPath(cr, m + band, m + band, w - 2 * (m + band), h - 2 * (m + band), std::max(2.0, r - band));
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, m + band, 0, h - m - band);
    Rgb top = lighter(face, 0.5), bottom = face;
    cairo_pattern_add_color_stop_rgb(pat, 0, top.r, top.g, top.b);
    // The highlight ends a quarter of the way down; the equal stops after it keep the rest of the
    // face flat.
    cairo_pattern_add_color_stop_rgb(pat, 0.25, bottom.r, bottom.g, bottom.b);
    cairo_pattern_add_color_stop_rgb(pat, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, pat);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pat);
    setRgb(cr, darker(border, 0.35));
    cairo_set_line_width(cr, std::max(1.0, line * 0.6));
    cairo_stroke(cr);
    // The gloss runs from 18% to 68% of the band's depth, so it stays on the border and off the
    // face.
    glossBand(cr, m + r * 0.7, m + band * 0.18, w - 2 * m - r * 1.4, band * 0.5, 0.5);
}

// Picks one of several unrelated gauge parts by kind. Each special kind returns early, and an
// unknown kind falls through to the plain bar at the end.
void drawGauge(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    std::string kind = p.str("kind", "fill");
    double line = lineFor(std::min(w, h)), m = line + 1;
    double iw = w - 2 * m, ih = h - 2 * m, r = ih / 2;
    if (kind == "fuse") {
        // The burning time bar: a twisted rope running from red to yellow.
        roundedRectPath(cr, m, m, iw, ih, r);
        cairo_save(cr);
        // Half of this double-width stroke falls inside the path and is covered by the fill that
        // follows. What remains is an outline of width line outside the shape, which the inset m =
        // line + 1 leaves room for.
        cairo_set_line_width(cr, line * 2);
        setRgb(cr, palette::outline());
        cairo_stroke_preserve(cr);
        cairo_pattern_t* pat = cairo_pattern_create_linear(m, 0, w - m, 0);
        Rgb a = pal("red"), b = pal("orange"), c = pal("yellow");
        cairo_pattern_add_color_stop_rgb(pat, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(pat, 0.5, b.r, b.g, b.b);
        cairo_pattern_add_color_stop_rgb(pat, 1, c.r, c.g, c.b);
        cairo_set_source(cr, pat);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(pat);
        // This clip uses up the path and limits the stripes and the shading to the rope until the
        // restore below.
        cairo_clip(cr);
        setRgb(cr, darker(pal("orange"), 0.45), 0.35);
        cairo_set_line_width(cr, ih * 0.22);
        // Stripes lean right by ih from bottom to top, so starting one ih before the left edge
        // covers that corner too. The step is 0.55 * ih, so the loop relies on ih being positive
        // to advance.
        for (double x = m - ih; x < w + ih; x += ih * 0.55) {
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + ih, 0);
        }
        cairo_stroke(cr);
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, m, 0, h - m);
        cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(shade, 0.6, 0, 0, 0, 0.0);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0.2, 0.05, 0.1, 0.35);
        cairo_set_source(cr, shade);
        // Paint covers everything inside the clip. The shading is invisible down to 60% of the
        // height and then darkens towards the bottom edge.
        cairo_paint(cr);
        cairo_pattern_destroy(shade);
        cairo_restore(cr);
        glossBand(cr, m + r * 0.6, m + ih * 0.1, iw - r * 1.2, ih * 0.32, 0.6);
        return;
    }
    if (kind == "trough") {
        roundedRectPath(cr, m, m, iw, ih, r);
        shadeAndOutline(cr, darker(pal("night"), 0.25), m, h - m, line);
        // A translucent strip under the top rim shades the trough so that it looks hollow.
        roundedRectPath(cr, m + line, m + line, iw - 2 * line, ih * 0.35, r * 0.5);
        setRgb(cr, palette::shadow(), 0.35);
        cairo_fill(cr);
        return;
    }
    if (kind == "marker") {
        double cx = w / 2;
        cairo_new_sub_path(cr);
        // The triangle points down, with its tip at the bottom centre.
        cairo_move_to(cr, m, m);
        cairo_line_to(cr, w - m, m);
        cairo_line_to(cr, cx, h - m);
        cairo_close_path(cr);
        shadeAndOutline(cr, p.color("color", "gold"), m, h - m, line);
        return;
    }
    if (kind == "lamp") {
        bool on = p.flag("on", false);
        double cx = w / 2, cy = h / 2, rr = std::min(w, h) / 2 - line - 1;
        Rgb base = on ? p.color("color", "yellow") : pal("dark");
        if (on) {
            // The halo must be drawn before rr shrinks. With a shorter side of 64 and a line of 2,
            // rr is 29: the halo fades out at 31, just inside the image, and the bulb shrinks to
            // about 23.8, leaving a glowing ring around it.
            cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, rr * 0.5, cx, cy, rr + line);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.8, 0.9);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.8, 0.0);
            cairo_set_source(cr, glow);
            cairo_paint(cr);
            cairo_pattern_destroy(glow);
            rr *= 0.82;
        }
        ellipsePath(cr, cx, cy, rr, rr);
        sphereAndOutline(cr, base, cx, cy, rr, line);
        gloss(cr, cx - rr * 0.3, cy - rr * 0.4, rr * 0.4, rr * 0.25, on ? 0.9 : 0.4);
        return;
    }
    if (kind == "ball") {
        // The creature-ball gauge, shown from the bottom up as it fills.
        Rgb base = p.color("color", "purple");
        double cx = w / 2, cy = h / 2, rx = iw / 2, ry = ih / 2;
        ellipsePath(cr, cx, cy, rx, ry);
        cairo_save(cr);
        cairo_set_line_width(cr, line * 2);
        setRgb(cr, palette::outline());
        cairo_stroke_preserve(cr);
        // The shape is an ellipse when the gauge is not square, so the shading takes the larger
        // radius to span all of it.
        sphereFillPreserve(cr, base, cx, cy, std::max(rx, ry));
        cairo_clip(cr);
        setRgb(cr, lighter(base, 0.35), 0.5);
        cairo_set_line_width(cr, ih * 0.06);
        for (int i = 0; i < 3; ++i) {
            // The waves sit 10%, 26% and 42% of ih below the centre, all in the lower half, and
            // adding i to the sine shifts their phase so that they don't run parallel.
            double y = cy + ih * (0.1 + i * 0.16);
            cairo_move_to(cr, cx - rx, y);
            for (double x = cx - rx; x <= cx + rx; x += 4) cairo_line_to(cr, x, y + std::sin(x * 0.08 + i) * ih * 0.03);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        for (int i = 0; i < 4; ++i) {
            // The offsets -1.5, -0.5, 0.5 and 1.5 spread the stars evenly about the centre, and i
            // % 2 alternates them between two heights. The clip is already lifted here, so these
            // positions alone keep them inside the ball.
            double sx = cx + (i - 1.5) * rx * 0.45, sy = cy + ry * (0.15 + 0.2 * (i % 2));
            starPath(cr, sx, sy, ih * 0.07, ih * 0.03, 4, 0);
            setRgb(cr, palette::white(), 0.85);
            cairo_fill(cr);
        }
        gloss(cr, cx - rx * 0.3, cy - ry * 0.5, rx * 0.45, ry * 0.22, 0.8);
        return;
    }
    // "fill": a plain coloured bar for meters that scale or clip it.
    Rgb base = p.color("color", "green");
    roundedRectPath(cr, m, m, iw, ih, r);
    shadeAndOutline(cr, base, m, h - m, line);
    glossBand(cr, m + r * 0.5, m + ih * 0.12, iw - r, ih * 0.34, 0.6);
}

void drawBadge(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx) {
    // The grade falls back to the item parameter and then to "C". The text parameter changes just
    // the letter shown, not the grade used for the colour.
    std::string grade = p.str("grade", p.str("item", "C"));
    std::string letter = p.str("text", grade);
    std::string style = p.str("style", "round");
    // A given colour overrides the grade's own colour.
    Rgb base = p.str("color").empty() ? p.gradeColor(grade) : p.color("color", "gradeC");
    double s = std::min(w, h), line = lineFor(s), cx = w / 2, cy = h / 2;
    if (style == "box") {
        // A gift box in the grade colour with a ribbon, and the grade letter on a tag.
        double bw = w * 0.72, bh = h * 0.5, bx = cx - bw / 2, by = h * 0.38;
        roundedRectPath(cr, bx, by, bw, bh, bw * 0.08);
        shadeAndOutline(cr, base, by, by + bh, line);
        // The lid is wider than the body and overlaps its top by 3% of h, so no gap shows between
        // them.
        roundedRectPath(cr, bx - w * 0.04, by - h * 0.12, bw + w * 0.08, h * 0.15, bw * 0.06);
        shadeAndOutline(cr, darker(base, 0.15), by - h * 0.12, by + h * 0.03, line);
        // The ribbon starts at the lid's top, hence the extra 12% of h, and runs to the bottom of
        // the body.
        cairo_rectangle(cr, cx - bw * 0.09, by - h * 0.12, bw * 0.18, bh + h * 0.12);
        setRgb(cr, palette::white(), 0.9);
        cairo_fill(cr);
        for (int d = -1; d <= 1; d += 2) {
            cairo_save(cr);
            cairo_translate(cr, cx + d * w * 0.1, by - h * 0.17);
            cairo_rotate(cr, d * 0.5);
            ellipsePath(cr, 0, 0, w * 0.11, h * 0.065);
            // Cairo keeps path points already transformed, so the bow loop stays tilted after the
            // restore. The shading below can then use plain image coordinates; inside the rotation
            // its y values would mean something else.
            cairo_restore(cr);
            shadeAndOutline(cr, palette::white(), by - h * 0.24, by - h * 0.1, line * 0.8);
        }
        // The tag's centre lies 0.6 of its radius in from the box's lower right corner, so the tag
        // hangs over both edges.
        double tr = s * 0.17, tx = bx + bw - tr * 0.6, ty = by + bh - tr * 0.6;
        ellipsePath(cr, tx, ty, tr, tr);
        sphereAndOutline(cr, base, tx, ty, tr, line);
        TextStyle ts = labelStyle(tr * 1.4, palette::outline());
        ts = fitText(cr, ctx.font, letter, ts, tr * 1.7, tr * 1.7);
        drawText(cr, ctx.font, letter, ts, tx, ty);
        return;
    }
    double r = s / 2 - line - 0.5;
    ellipsePath(cr, cx, cy, r, r);
    sphereAndOutline(cr, base, cx, cy, r, line);
    // The "small" style drops the inner ring; other styles, including unknown ones, keep it.
    if (style != "small") {
        cairo_save(cr);
        cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
        setRgb(cr, lighter(base, 0.6), 0.8);
        cairo_set_line_width(cr, std::max(1.0, r * 0.07));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    TextStyle ts = labelStyle(r * 1.3, darker(base, 0.7));
    ts = fitText(cr, ctx.font, letter, ts, r * 1.5, r * 1.5);
    drawText(cr, ctx.font, letter, ts, cx, cy);
    // Drawn after the letter, so the highlight lies over it.
    gloss(cr, cx - r * 0.3, cy - r * 0.5, r * 0.42, r * 0.2, 0.55);
}

void drawNumber(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx) {
    std::string text = p.str("text", std::to_string(p.integer("index", 0)));
    Rgb fill = p.color("color", "gold");
    if (p.flag("plate", false)) {
        double line = lineFor(std::min(w, h));
        roundedRectPath(cr, line + 1, line + 1, w - 2 * line - 2, h - 2 * line - 2, (h - 2 * line) * 0.45);
        shadeAndOutline(cr, pal("night"), 0, h, line);
    }
    TextStyle style;
    style.size = h * 0.8;
    style.top = lighter(fill, 0.6);
    style.bottom = fill;
    style.outline = palette::outline();
    style.outlineWidth = p.num("outlineWidth", std::max(2.0, h / 12));
    style = fitText(cr, ctx.font, text, style, w - 4, h - 2);
    drawText(cr, ctx.font, text, style, w / 2, h / 2);
}

namespace {
// Shared by textFrameSize and drawTextFrame, so a frame is measured and drawn with the same style.
// A change made in just one of them would let text and frame size drift apart.
TextStyle textFrameStyle(const RecipeParams& p) {
    TextStyle style;
    style.size = p.num("fontSize", 30);
    Rgb fill = p.color("color", "white");
    style.top = fill;
    // Without color2 the gradient ends halfway between the fill and cream.
    style.bottom = p.str("color2").empty() ? mix(fill, palette::cream(), 0.5) : p.color("color2", "cream");
    style.outline = p.color("outline", "outline");
    style.outlineWidth = p.num("outlineWidth", std::max(2.0, style.size / 9));
    style.shadow = p.flag("shadow", true);
    return style;
}

// Measuring needs a context; a tiny scratch surface is enough.
template <typename F>
void withScratch(F f) {
    // The surface and context live just for the call to f, so f must not keep the context. f runs
    // before this returns, so lambdas may capture locals by reference.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(scratch);
    f(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
}
}  // namespace

void textFrameSize(const RecipeParams& p, const RecipeContext& ctx, int& w, int& h) {
    withScratch([&](cairo_t* cr) {
        TextBox box = measureText(cr, ctx.font, p.str("text", "?"), textFrameStyle(p));
        // Rounds up and adds 4 pixels: a measured width of 57.2 gives 62. drawTextFrame then fits
        // the text into w - 2, which leaves the measured size some slack.
        w = std::max(1, static_cast<int>(std::ceil(box.width)) + 4);
        h = std::max(1, static_cast<int>(std::ceil(box.height)) + 4);
    });
}

void drawTextFrame(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx) {
    std::string text = p.str("text", "?");
    TextStyle style = fitText(cr, ctx.font, text, textFrameStyle(p), w - 2, h - 2);
    drawText(cr, ctx.font, text, style, w / 2, h / 2);
}

void drawTransparent(cairo_t*, double, double, const RecipeParams&, const RecipeContext&) {
    // New surfaces start fully transparent: nothing to draw.
}

void drawSolid(cairo_t* cr, double, double, const RecipeParams& p, const RecipeContext&) {
    // Alpha is clamped to 0..1, so 1.5 paints fully opaque.
    setRgb(cr, p.color("color", "white"), std::max(0.0, std::min(1.0, p.num("alpha", 1.0))));
    cairo_paint(cr);
}

void drawChecker(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    // The minimum of 2 also keeps the loops finite, since a cell of 0 would never move y * cell
    // past h.
    double cell = std::max(2.0, p.num("cell", 16));
    Rgb a = p.color("color", "white"), b = p.color("color2", "grey");
    // A partial last cell is still drawn: with h = 40 and a cell of 16, the third row starts at 32
    // and runs over the bottom edge.
    for (int y = 0; y * cell < h; ++y) {
        for (int x = 0; x * cell < w; ++x) {
            setRgb(cr, (x + y) % 2 == 0 ? a : b);
            cairo_rectangle(cr, x * cell, y * cell, cell, cell);
            cairo_fill(cr);
        }
    }
    double line = lineFor(std::min(w, h));
    // Strokes are centred on their path, so insetting by half the line width puts the whole frame
    // line inside the image.
    cairo_rectangle(cr, line / 2, line / 2, w - line, h - line);
    setRgb(cr, palette::outline());
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

}  // namespace artgen
