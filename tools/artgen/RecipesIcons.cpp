// Icons: currencies, arrows, medals, element types, counters and shop piles, all on the house style.
#include <algorithm>
#include <cmath>

#include "tools/artgen/Painter.h"
#include "tools/artgen/Recipes.h"

namespace artgen {
namespace {

using namespace paint;

// Built in layers: a dark disc set slightly low, the bright face, an engraved ring, the star and a
// highlight. The disc reaches 1.06r below cy and the face 0.88r, so a dark strip shows at the
// bottom as the coin's thickness.
void coin(cairo_t* cr, double cx, double cy, double r, double line) {
    Rgb gold = palette::gold();
    ellipsePath(cr, cx, cy + r * 0.1, r, r * 0.96);
    shadeAndOutline(cr, darker(gold, 0.35), cy - r, cy + r, line);
    ellipsePath(cr, cx, cy - r * 0.02, r * 0.94, r * 0.9);
    cairo_save(cr);
    sphereFillPreserve(cr, gold, cx, cy, r);
    // The sphere fill preserves its path, so it has to be dropped here. Otherwise the arc below
    // would connect to it and the stroke would trace the face as well.
    cairo_new_path(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_arc(cr, cx, cy - r * 0.02, r * 0.7, 0, 2 * kPi);
    setRgb(cr, darker(gold, 0.28), 0.8);
    // The floor of 1 keeps the engraving visible on the small coins of a pile: r = 10 alone would
    // give 0.8.
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    cairo_restore(cr);
    starPath(cr, cx, cy - r * 0.02, r * 0.45, r * 0.2, 5, 0);
    setRgb(cr, darker(gold, 0.3));
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The dark stroke comes before the fill, which covers its inner half. Width and join are set
    // outside a save here, so they remain on the context afterwards.
    cairo_stroke_preserve(cr);
    setRgb(cr, lighter(gold, 0.45));
    cairo_fill(cr);
    gloss(cr, cx - r * 0.35, cy - r * 0.5, r * 0.35, r * 0.18, 0.8);
}

void jewel(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double line) {
    // The gem is 2r wide but 1.5r high, from 0.62r above cy to 0.88r below, with its widest line
    // at 0.12r above.
    double top = cy - r * 0.62, girdle = cy - r * 0.12, culet = cy + r * 0.88;
    auto outlinePath = [&]() {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - r * 0.55, top);
        cairo_line_to(cr, cx + r * 0.55, top);
        cairo_line_to(cr, cx + r, girdle);
        cairo_line_to(cr, cx, culet);
        cairo_line_to(cr, cx - r, girdle);
        cairo_close_path(cr);
    };
    outlinePath();
    // The whole gem is painted in the base colour first. The facets are translucent and leave
    // gaps, the central triangle for one, where this layer shows.
    shadeAndOutline(cr, base, top, culet, line);
    // Facets: a light crown band, a mid left pavilion and a dark right pavilion.
    auto facet = [&](std::initializer_list<double> pts, const Rgb& c, double alpha) {
        // The points come as a flat list of x, y pairs. The list needs at least one pair and an
        // even length, because the iterator moves two at a time and must land exactly on end().
        auto it = pts.begin();
        cairo_move_to(cr, *it, *(it + 1));
        for (it += 2; it != pts.end(); it += 2) cairo_line_to(cr, *it, *(it + 1));
        cairo_close_path(cr);
        setRgb(cr, c, alpha);
        cairo_fill(cr);
    };
    facet({cx - r * 0.55, top, cx + r * 0.55, top, cx + r * 0.35, girdle, cx - r * 0.35, girdle}, lighter(base, 0.55),
          0.8);
    facet({cx - r * 0.35, girdle, cx, culet, cx - r, girdle}, lighter(base, 0.2), 0.6);
    facet({cx + r * 0.35, girdle, cx + r, girdle, cx, culet}, darker(base, 0.25), 0.6);
    cairo_save(cr);
    setRgb(cr, darker(base, 0.4), 0.6);
    cairo_set_line_width(cr, std::max(1.0, line * 0.5));
    // The edges are stroked after the facets, since the facet fills would cover half of their
    // width.
    cairo_move_to(cr, cx - r, girdle);
    cairo_line_to(cr, cx + r, girdle);
    cairo_move_to(cr, cx - r * 0.35, girdle);
    cairo_line_to(cr, cx, culet);
    cairo_line_to(cr, cx + r * 0.35, girdle);
    cairo_stroke(cr);
    cairo_restore(cr);
    starPath(cr, cx - r * 0.3, top + r * 0.22, r * 0.2, r * 0.05, 4, 0);
    setRgb(cr, palette::white(), 0.95);
    cairo_fill(cr);
}

// A pointing hand, index finger up, for the "touch here" hints: finger, folded fingers and palm are
// outlined one by one so the fingers read as separate shapes.
void pointingHand(cairo_t* cr, double w, double h, double line, const Rgb& skin) {
    const double fw = w * 0.2;
    auto part = [&](double x, double y, double pw, double ph) {
        // The corner radius is half the shorter side, which rounds a finger into a pill and never
        // exceeds what the rectangle can hold.
        roundedRectPath(cr, x, y, pw, ph, pw * 0.5 > ph * 0.5 ? ph * 0.5 : pw * 0.5);
        shadeAndOutline(cr, skin, y, y + ph, line);
    };
    part(w * 0.3, h * 0.45, w * 0.52, h * 0.42);         // palm
    // Fingers are 0.19w wide but stand 0.14w apart, so a later one overlaps the one before; the
    // small drop in height per finger gives a natural slope.
    for (int i = 0; i < 3; ++i) part(w * (0.45 + 0.14 * i), h * (0.44 + 0.01 * i), fw * 0.95, h * 0.22);
    part(w * 0.16, h * 0.58, fw * 1.05, h * 0.2);         // thumb
    // Comes last of the parts, so its lower end lies over the palm and the first folded finger.
    part(w * 0.31, line + 1, fw, h * 0.62);               // index finger
    ellipsePath(cr, w * 0.31 + fw * 0.5, line + 1 + fw * 0.5, fw * 0.28, fw * 0.22);
    setRgb(cr, palette::white(), 0.8);
    cairo_fill(cr);
}

void ghost(cairo_t* cr, double cx, double cy, double r, const Rgb& base, double line) {
    // The body is 1.5r wide with a half circle of radius hw as its head, so the sides start at top
    // + hw.
    double top = cy - r * 0.9, bottom = cy + r * 0.75, hw = r * 0.75;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, top + hw, hw, kPi, 2 * kPi);
    cairo_line_to(cr, cx + hw, bottom);
    int waves = 3;
    double step = 2 * hw / waves;
    for (int i = 0; i < waves; ++i) {
        // The hem is drawn from right to left in three steps of 0.5r, at 0.75r, 0.25r, -0.25r and
        // -0.75r from cx. The last curve ends at the left side, which cairo_close_path then draws.
        // Control points 0.2r below make a wave dip 0.15r.
        double x0 = cx + hw - i * step;
        cairo_curve_to(cr, x0 - step * 0.25, bottom + r * 0.2, x0 - step * 0.75, bottom + r * 0.2, x0 - step, bottom);
    }
    cairo_close_path(cr);
    // The little arms join the body's path before shading, so that they share its outline.
    ellipsePath(cr, cx - hw * 1.02, cy + r * 0.05, r * 0.2, r * 0.13);
    ellipsePath(cr, cx + hw * 1.02, cy + r * 0.05, r * 0.2, r * 0.13);
    sphereAndOutline(cr, base, cx, cy - r * 0.2, r * 1.1, line);
    eye(cr, cx - r * 0.28, cy - r * 0.28, r * 0.17, 0.1, 0.2);
    eye(cr, cx + r * 0.28, cy - r * 0.28, r * 0.17, -0.1, 0.2);
    ellipsePath(cr, cx, cy + r * 0.05, r * 0.09, r * 0.11);
    setRgb(cr, palette::outline());
    cairo_fill(cr);
    for (int d = -1; d <= 1; d += 2) {
        ellipsePath(cr, cx + d * r * 0.5, cy, r * 0.1, r * 0.06);
        setRgb(cr, pal("pink"), 0.6);
        cairo_fill(cr);
    }
    gloss(cr, cx - r * 0.35, top + r * 0.3, r * 0.22, r * 0.12, 0.7);
}

void sack(cairo_t* cr, double cx, double cy, double r, double line) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - r * 0.3, cy - r * 0.7);
    cairo_curve_to(cr, cx - r * 1.1, cy - r * 0.2, cx - r * 1.05, cy + r * 0.9, cx, cy + r * 0.9);
    cairo_curve_to(cr, cx + r * 1.05, cy + r * 0.9, cx + r * 1.1, cy - r * 0.2, cx + r * 0.3, cy - r * 0.7);
    cairo_close_path(cr);
    ellipsePath(cr, cx, cy - r * 0.85, r * 0.42, r * 0.2);
    shadeAndOutline(cr, pal("brown"), cy - r, cy + r, line);
    cairo_move_to(cr, cx - r * 0.35, cy - r * 0.68);
    cairo_line_to(cr, cx + r * 0.35, cy - r * 0.68);
    // Saving after the line is built is fine, because the path is not part of cairo's saved state;
    // the gold, width and cap are undone by the restore.
    cairo_save(cr);
    setRgb(cr, palette::gold());
    cairo_set_line_width(cr, line * 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Places n items in a pyramid filling the box; `item` draws one at (x, y) with radius r, back rows first.
template <typename F>
void pyramid(int n, double w, double h, double margin, F item) {
    // k becomes the length of the bottom row: the smallest k for which a full triangle of k rows
    // holds n items. For n = 8, k = 3 holds 6 and k = 4 holds 10, so k is 4.
    int k = 1;
    while (k * (k + 1) / 2 < n) ++k;
    std::vector<int> rows;
    int left = n;
    for (int row = k; row >= 1 && left > 0; --row) {
        // Rows are filled from the bottom up and the top one takes what is left: 8 items give 4, 3
        // and 1, while 11 give 5, 4 and 2.
        int take = std::min(row, left);
        rows.push_back(take);
        left -= take;
    }
    // Neighbours stand 1.5r apart, so the bottom row is (1.5k + 0.5)r wide, and rows rise by
    // 1.15r. The tighter side wins: 8 items in a 92 by 92 space allow 92 / 6.5 = 14.2 across and
    // 92 / 4.35 = 21.1 upwards, so r is 14.2.
    double r = std::min((w - 2 * margin) / (k * 1.5 + 0.5), (h - 2 * margin) / (rows.size() * 1.15 + 0.9));
    // Runs from the top row down so that lower rows overlap the ones behind. The cast matters: an
    // unsigned counter would never fall below 0 and the loop would not end.
    for (int ri = static_cast<int>(rows.size()) - 1; ri >= 0; --ri) {
        int count = rows[ri];
        double y = h - margin - r - ri * r * 1.15;
        // Half of the row's total spacing lies left of the middle: four items start 2.25r left of
        // w / 2.
        double x0 = w / 2 - (count - 1) * r * 0.75;
        for (int i = 0; i < count; ++i) item(x0 + i * r * 1.5, y, r);
    }
}

// A shop pack's pile in a box that grows with the pack (about half the picture for the smallest, all of
// it for the sixth), standing on the picture's bottom, so a bigger pack always looks bigger.
template <class F>
void grownPile(cairo_t* cr, int index, double w, double h, F drawPile) {
    const double grow = 0.5 + 0.5 * (index - 1) / 5.0;
    cairo_save(cr);
    cairo_translate(cr, w * (1 - grow) / 2, h * (1 - grow));
    drawPile(w * grow, h * grow);
    cairo_restore(cr);
}

// A baked round cookie: a wavy golden edge, a darker baked rim, chocolate chips and a crumb of light.
void cookie(cairo_t* cr, double cx, double cy, double r, double line) {
    const int bumps = 11;
    cairo_new_sub_path(cr);
    for (int i = 0; i <= 72; ++i) {
        const double a = 2 * kPi * i / 72, rr = r * (0.96 + 0.04 * std::cos(a * bumps));
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    sphereAndOutline(cr, pal("wood"), cx, cy, r, line);
    // The lighter top, baked darker towards the rim.
    ellipsePath(cr, cx - r * 0.05, cy - r * 0.06, r * 0.74, r * 0.7);
    setRgb(cr, lighter(pal("wood"), 0.3), 0.8);
    cairo_fill(cr);
    const double chips[][3] = {{-0.38, -0.3, 0.15}, {0.22, -0.42, 0.12}, {0.42, 0.05, 0.14},
                               {-0.1, 0.08, 0.13},  {-0.42, 0.32, 0.11}, {0.12, 0.45, 0.13}};
    for (const auto& c : chips) {
        const double x = cx + c[0] * r, y = cy + c[1] * r, cr2 = c[2] * r;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - cr2, y + cr2 * 0.5);
        cairo_curve_to(cr, x - cr2, y - cr2, x + cr2 * 0.6, y - cr2 * 1.1, x + cr2, y + cr2 * 0.3);
        cairo_curve_to(cr, x + cr2 * 0.6, y + cr2 * 0.9, x - cr2 * 0.5, y + cr2 * 0.9, x - cr2,
                       y + cr2 * 0.5);
        cairo_close_path(cr);
        setRgb(cr, pal("ink"));
        cairo_fill(cr);
        ellipsePath(cr, x - cr2 * 0.3, y - cr2 * 0.35, cr2 * 0.35, cr2 * 0.2);
        setRgb(cr, palette::white(), 0.45);
        cairo_fill(cr);
    }
    gloss(cr, cx - r * 0.35, cy - r * 0.5, r * 0.28, r * 0.12, 0.5);
}

// A pale disc in the element's own colour, so the symbol in the full colour stands out on it. It
// must be painted before the symbol.
void elementBacking(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double line) {
    ellipsePath(cr, cx, cy, r, r);
    sphereAndOutline(cr, lighter(c, 0.65), cx, cy, r, line);
}

}  // namespace

void drawIcon(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx) {
    std::string shape = p.str("shape", "star");
    double s = std::min(w, h), line = lineFor(s), cx = w / 2, cy = h / 2;
    double r = s / 2 - line - 1;
    if (shape == "coin") {
        coin(cr, cx, cy - r * 0.04, r * 0.94, line);
    } else if (shape == "jewel") {
        jewel(cr, cx, cy, r * 0.98, p.color("color", "sky"), line);
    } else if (shape == "soul") {
        // A small wisp of flame with a face.
        Rgb base = p.color("color", "sky");
        flamePath(cr, cx, cy + r * 0.05, r * 0.92);
        shadeAndOutline(cr, lighter(base, 0.2), cy - r, cy + r, line);
        flamePath(cr, cx + r * 0.02, cy + r * 0.35, r * 0.5);
        setRgb(cr, lighter(base, 0.7), 0.9);
        cairo_fill(cr);
        for (int d = -1; d <= 1; d += 2) {
            ellipsePath(cr, cx + d * r * 0.2, cy + r * 0.35, r * 0.08, r * 0.11);
            setRgb(cr, palette::outline());
            cairo_fill(cr);
        }
    } else if (shape == "avatarFrame") {
        // A rounded wooden frame laid over a square player picture: its band covers the picture's corners
        // and edges, so the picture reads as framed, not cut.
        const double band = s * 0.07, outer = s * 0.18;
        roundedRectPath(cr, line, line, w - 2 * line, h - 2 * line, outer);
        cairo_new_sub_path(cr);
        const double x0 = line + band, y0 = line + band, iw = w - 2 * (line + band),
                     ih = h - 2 * (line + band);
        const double ir = outer * 0.5;
        cairo_move_to(cr, x0 + ir, y0);
        cairo_arc_negative(cr, x0 + ir, y0 + ir, ir, -kPi / 2, -kPi);
        cairo_arc_negative(cr, x0 + ir, y0 + ih - ir, ir, kPi, kPi / 2);
        cairo_arc_negative(cr, x0 + iw - ir, y0 + ih - ir, ir, kPi / 2, 0);
        cairo_arc_negative(cr, x0 + iw - ir, y0 + ir, ir, 0, -kPi / 2);
        cairo_close_path(cr);
        shadeAndOutline(cr, palette::wood(), 0, h, line);
    } else if (shape == "dot") {
        // A plain white ball, tinted by the screen that shows it (a page marker).
        ellipsePath(cr, cx, cy, r, r);
        sphereAndOutline(cr, palette::white(), cx, cy, r, line);
    } else if (shape == "ghost") {
        ghost(cr, cx, cy, r, p.color("color", "#efe8ff"), line);
    } else if (shape == "arrowButton") {
        Rgb base = p.flag("disabled", false) ? pal("grey") : p.color("color", "green");
        ellipsePath(cr, cx, cy, r, r);
        sphereAndOutline(cr, base, cx, cy, r, line);
        arrowPath(cr, cx - r * 0.5, cy - r * 0.45, r * 1.05, r * 0.9);
        cairo_save(cr);
        setRgb(cr, darker(base, 0.6));
        cairo_set_line_width(cr, line * 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        setRgb(cr, palette::white());
        cairo_fill(cr);
        cairo_restore(cr);
        gloss(cr, cx - r * 0.3, cy - r * 0.55, r * 0.45, r * 0.2, 0.5);
    } else if (shape == "hand") {
        pointingHand(cr, w, h, line, p.color("color", "#ffd9b3"));
    } else if (shape == "arrow") {
        arrowPath(cr, line + 1, h * 0.2, w - 2 * line - 2, h * 0.6);
        shadeAndOutline(cr, p.color("color", "orange"), h * 0.2, h * 0.8, line);
    } else if (shape == "star") {
        starPath(cr, cx, cy + r * 0.06, r, r * 0.45, 5, 0);
        shadeAndOutline(cr, p.color("color", "yellow"), cy - r, cy + r, line);
        gloss(cr, cx - r * 0.15, cy - r * 0.25, r * 0.22, r * 0.14, 0.8);
    } else if (shape == "medal") {
        int rank = p.integer("rank", p.integer("index", 0));
        if (rank <= 0 || rank > 3) {
            ellipsePath(cr, cx, cy, r, r);
            sphereAndOutline(cr, lighter(pal("night"), 0.25), cx, cy, r, line);
            cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * kPi);
            setRgb(cr, lighter(pal("night"), 0.5), 0.7);
            cairo_set_line_width(cr, std::max(1.0, r * 0.06));
            cairo_stroke(cr);
        } else {
            Rgb base = rank == 1 ? pal("gold") : rank == 2 ? pal("silver") : pal("bronze");
            for (int d = -1; d <= 1; d += 2) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, cx + d * r * 0.15, cy + r * 0.3);
                cairo_line_to(cr, cx + d * r * 0.7, cy + r * 0.45);
                cairo_line_to(cr, cx + d * r * 0.6, cy + r * 1.0);
                cairo_line_to(cr, cx + d * r * 0.38, cy + r * 0.82);
                cairo_line_to(cr, cx + d * r * 0.2, cy + r * 0.98);
                cairo_close_path(cr);
                shadeAndOutline(cr, d < 0 ? pal("red") : pal("blue"), cy, cy + r, line);
            }
            double mr = r * 0.82;
            ellipsePath(cr, cx, cy - r * 0.12, mr, mr);
            sphereAndOutline(cr, base, cx, cy - r * 0.12, mr, line);
            for (int i = 0; i < 16; ++i) {
                double a = i * kPi / 8;
                ellipsePath(cr, cx + std::cos(a) * mr * 0.8, cy - r * 0.12 + std::sin(a) * mr * 0.8, mr * 0.06,
                            mr * 0.06);
            }
            setRgb(cr, darker(base, 0.25), 0.8);
            cairo_fill(cr);
            gloss(cr, cx - mr * 0.3, cy - r * 0.12 - mr * 0.45, mr * 0.4, mr * 0.2, 0.7);
        }
    } else if (shape == "question") {
        Rgb base = p.color("color", "sky");
        roundedRectPath(cr, line + 1, line + 1, w - 2 * line - 2, h - 2 * line - 2, s * 0.16);
        shadeAndOutline(cr, base, 0, h, line);
        ellipsePath(cr, cx, cy - s * 0.08, s * 0.17, s * 0.17);
        ellipsePath(cr, cx, cy + s * 0.36, s * 0.32, s * 0.2);
        setRgb(cr, lighter(base, 0.55));
        cairo_fill(cr);
        TextStyle ts;
        ts.size = s * 0.42;
        ts.outline = darker(base, 0.6);
        ts.outlineWidth = std::max(2.0, s * 0.04);
        drawText(cr, ctx.font, "?", ts, cx + s * 0.22, cy - s * 0.2);
    } else if (shape == "more") {
        Rgb base = p.color("color", "red");
        ellipsePath(cr, cx, cy, r, r);
        sphereAndOutline(cr, base, cx, cy, r, line);
        std::string text = p.str("text", std::to_string(p.integer("index", 1)));
        TextStyle ts;
        ts.size = r * 1.3;
        ts.outline = darker(base, 0.6);
        ts.outlineWidth = std::max(1.5, r * 0.12);
        ts = fitText(cr, ctx.font, text, ts, r * 1.6, r * 1.6);
        drawText(cr, ctx.font, text, ts, cx, cy);
    } else if (shape == "fire") {
        Rgb c = pal("fire");
        elementBacking(cr, cx, cy, r, c, line);
        flamePath(cr, cx, cy + r * 0.05, r * 0.7);
        shadeAndOutline(cr, c, cy - r * 0.7, cy + r * 0.75, line);
        flamePath(cr, cx + r * 0.02, cy + r * 0.35, r * 0.36);
        setRgb(cr, pal("yellow"));
        cairo_fill(cr);
    } else if (shape == "water") {
        Rgb c = pal("water");
        elementBacking(cr, cx, cy, r, c, line);
        dropPath(cr, cx, cy + r * 0.02, r * 0.7);
        shadeAndOutline(cr, c, cy - r * 0.7, cy + r * 0.7, line);
        gloss(cr, cx - r * 0.2, cy + r * 0.05, r * 0.12, r * 0.2, 0.8);
    } else if (shape == "ground") {
        Rgb c = pal("ground");
        elementBacking(cr, cx, cy, r, c, line);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - r * 0.72, cy + r * 0.5);
        cairo_line_to(cr, cx - r * 0.35, cy - r * 0.25);
        cairo_line_to(cr, cx - r * 0.1, cy + r * 0.05);
        cairo_line_to(cr, cx + r * 0.22, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.72, cy + r * 0.5);
        cairo_close_path(cr);
        shadeAndOutline(cr, c, cy - r * 0.55, cy + r * 0.5, line);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx + r * 0.22, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.38, cy - r * 0.25);
        cairo_line_to(cr, cx + r * 0.22, cy - r * 0.3);
        cairo_line_to(cr, cx + r * 0.08, cy - r * 0.28);
        cairo_close_path(cr);
        setRgb(cr, palette::white(), 0.9);
        cairo_fill(cr);
    } else if (shape == "none") {
        Rgb c = pal("none");
        elementBacking(cr, cx, cy, r, c, line);
        roundedRectPath(cr, cx - r * 0.5, cy - r * 0.14, r, r * 0.28, r * 0.14);
        shadeAndOutline(cr, c, cy - r * 0.14, cy + r * 0.14, line);
    } else if (shape == "coinpile") {
        static const int kCounts[] = {3, 5, 8, 11, 15, 21};
        int index = std::max(1, std::min(6, p.integer("index", 1)));
        grownPile(cr, index, w, h, [&](double pw, double ph) {
            if (index >= 5) sack(cr, pw / 2, ph / 2 - ph * 0.08, std::min(pw, ph) * 0.34, line);
            pyramid(kCounts[index - 1], pw, ph, line + 1,
                    [&](double x, double y, double rr) { coin(cr, x, y, rr, line); });
        });
    } else if (shape == "jewelpile") {
        static const int kCounts[] = {1, 2, 3, 6, 10, 15};
        int index = std::max(1, std::min(6, p.integer("index", 1)));
        // The currency's own blue diamond, a shade lighter or darker from stone to stone.
        const Rgb blue = pal("sky");
        int i = 0;
        grownPile(cr, index, w, h, [&](double pw, double ph) {
            pyramid(kCounts[index - 1], pw, ph, line + 1, [&](double x, double y, double rr) {
                const int shade = i++ % 3;
                jewel(cr, x, y, rr * 1.05,
                      shade == 0   ? blue
                      : shade == 1 ? lighter(blue, 0.15)
                                   : darker(blue, 0.1),
                      line);
            });
        });
        if (index >= 4) {
            starPath(cr, w * 0.82, h * 0.2, s * 0.09, s * 0.025, 4, 0);
            setRgb(cr, palette::white());
            cairo_fill(cr);
        }
    } else if (shape == "lock") {
        // A padlock: the shackle as a thick arc over a rounded body with a keyhole.
        padlock(cr, cx, cy, r, line, p.color("color", "gold"));
    } else if (shape == "check") {
        // A round green badge with a white tick: the character in play.
        Rgb base = p.color("color", "green");
        ellipsePath(cr, cx, cy, r, r);
        sphereAndOutline(cr, base, cx, cy, r, line);
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, cx - r * 0.45, cy + r * 0.02);
        cairo_line_to(cr, cx - r * 0.1, cy + r * 0.38);
        cairo_line_to(cr, cx + r * 0.5, cy - r * 0.35);
        setRgb(cr, darker(base, 0.6));
        cairo_set_line_width(cr, r * 0.34);
        cairo_stroke_preserve(cr);
        setRgb(cr, palette::white());
        cairo_set_line_width(cr, r * 0.2);
        cairo_stroke(cr);
        cairo_restore(cr);
    } else if (shape == "ring") {
        // A glowing ring that marks what to press in a tutorial.
        Rgb base = p.color("color", "yellow");
        const double rx = w / 2 - line * 5, ry = h / 2 - line * 5;
        for (int i = 4; i >= 1; --i) {
            ellipsePath(cr, cx, cy, rx, ry);
            setRgb(cr, base, 0.12);
            cairo_set_line_width(cr, line * 2.2 * i);
            cairo_stroke(cr);
        }
        ellipsePath(cr, cx, cy, rx, ry);
        setRgb(cr, palette::white());
        cairo_set_line_width(cr, line * 1.6);
        cairo_stroke(cr);
    } else if (shape == "cookie") {
        cookie(cr, cx, cy, r, line);
    } else {
        starPath(cr, cx, cy, r, r * 0.45, 5, 0);
        shadeAndOutline(cr, pal("pink"), cy - r, cy + r, line);
        p.fail("\"shape\": no icon shape named \"" + shape + "\"");
    }
}

}  // namespace artgen
