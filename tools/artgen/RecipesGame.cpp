// Play-field pieces: bubbles, fruits, monsters, clouds, creatures, the character, backdrops and signs.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/Painter.h"
#include "tools/artgen/Recipes.h"

namespace artgen {
namespace {

using namespace paint;

// Small deterministic generator so the same manifest always gives the same pictures.
class Dice {
  public:
    // The multiplier is unsigned, so the product wraps instead of overflowing, negative seeds
    // included. XOR with the constant keeps seed 0 from starting at state zero, where the shifts
    // in next() would give zero for good.
    explicit Dice(int seed) : state_(2463534242u ^ static_cast<unsigned>(seed * 2654435761u)) {}
    // Three shift-and-XOR rounds change the state, then its low 24 bits are divided by 2^24, which
    // gives a value from 0 up to but not including 1. A call moves the sequence on, so adding,
    // dropping or reordering calls changes what later ones return and with it the rest of the
    // picture.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xffffff) / static_cast<double>(0x1000000);
    }

  private:
    unsigned state_;
};

// The inner radius is 0.28 of the outer one, which gives thin rays. The context is not saved here,
// so white stays the current source and the next shape must set its own colour.
void fourPointSparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
    starPath(cr, cx, cy, r, r * 0.28, 4, 0);
    setRgb(cr, palette::white(), alpha);
    cairo_fill(cr);
}

// Strokes the path the caller has already built. Save and restore keep the colour, width, cap and
// join from leaking out, but in cairo the path is not part of the saved state: cairo_stroke clears
// it and the restore does not bring it back. A shape that is stroked twice through here must be
// built twice.
void strokeLine(cairo_t* cr, const Rgb& c, double width) {
    cairo_save(cr);
    setRgb(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The height follows the width at 0.6, so a half-width of 10 gives a half-height of 6. The fill is
// partly transparent to let the shading beneath show through, so it belongs after the body or
// head.
void blush(cairo_t* cr, double cx, double cy, double rx) {
    ellipsePath(cr, cx, cy, rx, rx * 0.6);
    setRgb(cr, pal("pink"), 0.55);
    cairo_fill(cr);
}

}  // namespace

// Draws either a whole ball, which ends at the early return, or the burst version after it. Both
// use the same centre and r, so the two pictures line up when they are made at the same canvas
// size.
void drawBubble(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    Rgb base = p.color("color", "blue");
    double s = std::min(w, h), line = lineFor(s), cx = w / 2, cy = h / 2;
    // The radius comes from the shorter side, less a line width and half a unit that leave room
    // for the outline. With s = 100 and line = 3, r is 46.5.
    double r = s / 2 - line - 0.5;
    if (!p.flag("popped", false)) {
        ellipsePath(cr, cx, cy, r, r);
        sphereAndOutline(cr, base, cx, cy, r, line);
        // A reflected rim light on the lower right makes the ball read as glass.
        cairo_save(cr);
        // Cairo angles grow from the x axis towards positive y, which is down here, so the arc
        // runs from just below the right edge to just past the bottom. cairo_arc draws a line from
        // a leftover current point, so the ball's path must be used up before this.
        cairo_arc(cr, cx, cy, r * 0.8, kPi * 0.05, kPi * 0.55);
        cairo_set_line_width(cr, r * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setRgb(cr, lighter(base, 0.55), 0.55);
        cairo_stroke(cr);
        cairo_restore(cr);
        gloss(cr, cx - r * 0.3, cy - r * 0.42, r * 0.4, r * 0.25, 0.9);
        ellipsePath(cr, cx - r * 0.66, cy + r * 0.02, r * 0.09, r * 0.09);
        setRgb(cr, palette::white(), 0.8);
        cairo_fill(cr);
        return;
    }
    // Popped: a fading ring with droplets flying out and a white flash in the middle.
    cairo_save(cr);
    // Centred on 0.62r and 0.12r wide, the ring covers 0.56r to 0.68r. The droplets come after it
    // and lie on top where they meet.
    cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * kPi);
    cairo_set_line_width(cr, r * 0.12);
    setRgb(cr, lighter(base, 0.35), 0.75);
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int i = 0; i < 8; ++i) {
        // The droplets sit 45 degrees apart, starting at 22.5. Even ones reach 0.74r + 0.19r =
        // 0.93r and odd ones 0.6r + 0.14r = 0.74r, so before outlines the burst stays within the
        // size of the whole ball.
        double a = i * kPi / 4 + kPi / 8;
        double d = r * (i % 2 == 0 ? 0.74 : 0.6);
        double dr = r * (i % 2 == 0 ? 0.19 : 0.14);
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        ellipsePath(cr, x, y, dr, dr);
        sphereAndOutline(cr, base, x, y, dr, line * 0.7);
        gloss(cr, x - dr * 0.3, y - dr * 0.35, dr * 0.4, dr * 0.25, 0.8);
    }
    // The tips reach 0.45r, short of the ring's inner edge at 0.56r, so the flash stays clear of
    // the ring.
    fourPointSparkle(cr, cx, cy, r * 0.45, 0.95);
}

// The fruit of each upgrade level is a fruit of its own, ten kinds in turn: apple, orange, lemon, pear,
// peach, grapes, melon, blueberries, golden apple, strawberry. Later rounds grow and sparkle more.
enum class FruitKind { Apple, Orange, Lemon, Pear, Peach, Grapes, Melon, Blueberries, GoldenApple, Strawberry };
struct FruitLook {
    FruitKind kind;
    const char* color;
};
const FruitLook kFruitLooks[10] = {
    {FruitKind::Apple, "red"},     {FruitKind::Orange, "orange"},     {FruitKind::Lemon, "yellow"},
    {FruitKind::Pear, "lime"},     {FruitKind::Peach, "pink"},        {FruitKind::Grapes, "purple"},
    {FruitKind::Melon, "green"},   {FruitKind::Blueberries, "blue"},  {FruitKind::GoldenApple, "gold"},
    {FruitKind::Strawberry, "red"},
};

void fruitLeaf(cairo_t* cr, double sx, double sy, double dir, double R, double line) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, sx, sy);
    cairo_curve_to(cr, sx + dir * R * 0.25, sy - R * 0.45, sx + dir * R * 0.7, sy - R * 0.4, sx + dir * R * 0.85,
                   sy - R * 0.22);
    cairo_curve_to(cr, sx + dir * R * 0.6, sy + R * 0.02, sx + dir * R * 0.25, sy + R * 0.05, sx, sy);
    cairo_close_path(cr);
    shadeAndOutline(cr, pal("leaf"), sy - R * 0.45, sy + R * 0.05, line * 0.9);
}

void fruitStem(cairo_t* cr, double cx, double top, double R, double line) {
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, cx, top);
        cairo_curve_to(cr, cx, top - R * 0.28, cx + R * 0.08, top - R * 0.43, cx + R * 0.2, top - R * 0.53);
        strokeLine(cr, pass == 0 ? palette::outline() : pal("stem"), pass == 0 ? line * 3.4 : line * 1.4);
    }
}

void berry(cairo_t* cr, double x, double y, double r, const Rgb& base, double line) {
    ellipsePath(cr, x, y, r, r);
    sphereAndOutline(cr, base, x, y, r, line);
    gloss(cr, x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.18, 0.85);
}

void drawFruit(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    int level = std::max(1, std::min(99, p.integer("level", p.integer("index", 1))));
    const FruitLook& look = kFruitLooks[(level - 1) % 10];
    Rgb base = p.color("color", look.color);
    double s = std::min(w, h), line = lineFor(s);
    double grow = 0.64 + 0.36 * (std::min(level, 10) - 1) / 9.0;
    double R = (s / 2 - line - 2) * grow * 0.84;
    double cx = w / 2, cy = h / 2 + s * 0.08;
    groundShadow(cr, cx, cy + R * 0.92, R * 0.8, R * 0.16);
    bool glossy = true;
    switch (look.kind) {
        case FruitKind::Apple:
        case FruitKind::GoldenApple:
            // Two overlapping lobes read as an apple; one outline goes round both.
            ellipsePath(cr, cx - R * 0.26, cy, R * 0.78, R * 0.86);
            ellipsePath(cr, cx + R * 0.26, cy, R * 0.78, R * 0.86);
            sphereAndOutline(cr, base, cx, cy, R * 1.05, line);
            fruitStem(cr, cx, cy - R * 0.62, R, line);
            fruitLeaf(cr, cx + R * 0.06, cy - R * 0.84, 1, R, line);
            break;
        case FruitKind::Orange:
            ellipsePath(cr, cx, cy, R * 0.95, R * 0.92);
            sphereAndOutline(cr, base, cx, cy, R, line);
            for (int i = 0; i < 7; ++i) {  // the dimpled peel
                const double a = i * 2.1, d = R * (0.3 + 0.08 * (i % 4));
                ellipsePath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, R * 0.04, R * 0.04);
                setRgb(cr, darker(base, 0.2), 0.6);
                cairo_fill(cr);
            }
            ellipsePath(cr, cx, cy - R * 0.86, R * 0.12, R * 0.07);
            setRgb(cr, pal("stem"));
            cairo_fill(cr);
            fruitLeaf(cr, cx + R * 0.05, cy - R * 0.88, 1, R * 0.8, line);
            break;
        case FruitKind::Lemon:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - R * 1.02, cy);
            cairo_curve_to(cr, cx - R * 0.85, cy - R * 0.85, cx + R * 0.85, cy - R * 0.85, cx + R * 1.02, cy);
            cairo_curve_to(cr, cx + R * 0.85, cy + R * 0.85, cx - R * 0.85, cy + R * 0.85, cx - R * 1.02, cy);
            cairo_close_path(cr);
            sphereAndOutline(cr, base, cx, cy, R, line);
            fruitLeaf(cr, cx + R * 0.1, cy - R * 0.6, 1, R * 0.8, line);
            break;
        case FruitKind::Pear:
            ellipsePath(cr, cx, cy + R * 0.28, R * 0.82, R * 0.7);
            ellipsePath(cr, cx, cy - R * 0.38, R * 0.46, R * 0.5);
            sphereAndOutline(cr, base, cx, cy, R, line);
            fruitStem(cr, cx, cy - R * 0.85, R * 0.9, line);
            fruitLeaf(cr, cx + R * 0.06, cy - R * 1.05, 1, R * 0.8, line);
            break;
        case FruitKind::Peach:
            ellipsePath(cr, cx, cy, R * 0.95, R * 0.9);
            sphereAndOutline(cr, base, cx, cy, R, line);
            cairo_move_to(cr, cx + R * 0.05, cy - R * 0.85);
            cairo_curve_to(cr, cx - R * 0.35, cy - R * 0.35, cx - R * 0.3, cy + R * 0.3, cx + R * 0.05, cy + R * 0.8);
            strokeLine(cr, darker(base, 0.25), line * 0.9);
            fruitLeaf(cr, cx + R * 0.05, cy - R * 0.86, 1, R, line);
            break;
        case FruitKind::Grapes: {
            const double r = R * 0.33;
            const double rows[][2] = {{-1.5, -0.55}, {-0.5, -0.55}, {0.5, -0.55}, {1.5, -0.55}, {-1.0, 0.0},
                                      {0.0, 0.0},    {1.0, 0.0},    {-0.5, 0.55}, {0.5, 0.55},  {0.0, 1.1}};
            for (const auto& at : rows) berry(cr, cx + at[0] * r * 0.95, cy - R * 0.15 + at[1] * r * 1.55, r, base, line);
            fruitStem(cr, cx, cy - R * 0.85, R * 0.8, line);
            fruitLeaf(cr, cx + R * 0.08, cy - R * 0.98, 1, R * 0.9, line);
            glossy = false;
            break;
        }
        case FruitKind::Melon:
            ellipsePath(cr, cx, cy, R * 1.02, R * 0.86);
            sphereAndOutline(cr, base, cx, cy, R, line);
            for (int i = -2; i <= 2; ++i) {  // the stripes
                cairo_move_to(cr, cx + i * R * 0.36, cy - R * 0.82);
                cairo_curve_to(cr, cx + i * R * 0.5, cy - R * 0.3, cx + i * R * 0.5, cy + R * 0.3, cx + i * R * 0.36,
                               cy + R * 0.82);
                strokeLine(cr, darker(base, 0.3), line * 1.2);
            }
            fruitStem(cr, cx, cy - R * 0.8, R * 0.7, line);
            break;
        case FruitKind::Blueberries:
            berry(cr, cx - R * 0.45, cy + R * 0.2, R * 0.5, base, line);
            berry(cr, cx + R * 0.45, cy + R * 0.2, R * 0.5, base, line);
            berry(cr, cx, cy - R * 0.35, R * 0.5, lighter(base, 0.1), line);
            for (const double x : {-0.45, 0.45, 0.0}) {
                const double y = x == 0.0 ? -0.35 : 0.2;
                starPath(cr, cx + x * R, cy + (y - 0.05) * R, R * 0.13, R * 0.05, 5, 0);
                setRgb(cr, darker(base, 0.4), 0.9);
                cairo_fill(cr);
            }
            fruitLeaf(cr, cx + R * 0.05, cy - R * 0.8, 1, R * 0.8, line);
            glossy = false;
            break;
        case FruitKind::Strawberry:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx, cy + R * 0.95);
            cairo_curve_to(cr, cx - R * 0.6, cy + R * 0.6, cx - R * 1.05, cy - R * 0.1, cx - R * 0.8, cy - R * 0.55);
            cairo_curve_to(cr, cx - R * 0.5, cy - R * 0.85, cx + R * 0.5, cy - R * 0.85, cx + R * 0.8, cy - R * 0.55);
            cairo_curve_to(cr, cx + R * 1.05, cy - R * 0.1, cx + R * 0.6, cy + R * 0.6, cx, cy + R * 0.95);
            cairo_close_path(cr);
            sphereAndOutline(cr, base, cx, cy, R, line);
            for (int i = 0; i < 9; ++i) {  // the seeds
                const double x = cx + ((i % 3) - 1) * R * 0.38 + (i / 3 == 1 ? R * 0.18 : 0);
                const double y = cy - R * 0.25 + (i / 3) * R * 0.35;
                ellipsePath(cr, x, y, R * 0.04, R * 0.07);
                setRgb(cr, pal("yellow"));
                cairo_fill(cr);
            }
            for (int d = -1; d <= 1; ++d) {  // the green cap
                cairo_save(cr);
                cairo_translate(cr, cx + d * R * 0.28, cy - R * 0.68);
                cairo_rotate(cr, d * 0.6);
                ellipsePath(cr, 0, 0, R * 0.14, R * 0.3);
                cairo_restore(cr);
                shadeAndOutline(cr, pal("leaf"), cy - R * 1.0, cy - R * 0.4, line * 0.8);
            }
            break;
    }
    if (glossy) gloss(cr, cx - R * 0.42, cy - R * 0.36, R * 0.26, R * 0.16, 0.9);
    const bool golden = look.kind == FruitKind::GoldenApple;
    if (level >= 8 || golden) {
        fourPointSparkle(cr, cx + R * 0.55, cy - R * 0.3, R * 0.22, 0.95);
        fourPointSparkle(cr, cx - R * 0.1, cy + R * 0.45, R * 0.14, 0.85);
    }
    if (level >= 10) fourPointSparkle(cr, cx - R * 0.7, cy + R * 0.1, R * 0.16, 0.9);
}

void drawMonster(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    // A numbered monster without explicit looks gets them from its number, so a long list stays varied.
    static const char* kColors[] = {"green", "purple", "orange", "teal", "pink",
                                    "blue",  "lime",   "red",    "sky",  "brown"};
    int index = std::max(1, p.integer("index", 1));
    Rgb base = p.color("color", kColors[(index - 1) % 10]);
    std::string pose = p.str("pose", "idle");
    // The catalogue names its monsters in runs of four per kind (slimes, goblins, golems, imps, and
    // again): each kind has its own build, not only its own colour.
    static const char* kSpecies[] = {"slime", "goblin", "golem", "imp"};
    std::string species = p.str("species", kSpecies[((index - 1) % 16) / 4]);
    // A short run of named monsters (the bosses) lists its kinds in order: "slime,imp,golem,imp".
    const std::string list = p.str("speciesList");
    if (!list.empty()) {
        std::vector<std::string> kinds;
        size_t from = 0;
        for (size_t comma; (comma = list.find(',', from)) != std::string::npos; from = comma + 1)
            kinds.push_back(list.substr(from, comma - from));
        kinds.push_back(list.substr(from));
        species = kinds[(index - 1) % kinds.size()];
    }
    const bool goblin = species == "goblin", golem = species == "golem", imp = species == "imp";
    int horns = p.integer("horns", imp ? 2 : golem ? 0 : ((index - 1) / 10) % 3);
    bool crown = p.flag("crown", index % 10 == 0);
    Dice dice(p.integer("seed", index));
    double s = std::min(w, h), line = lineFor(s) * 1.1;
    double cx = w / 2, bottom = h - line - 6;
    double bodyW = w * (goblin ? 0.58 : golem ? 0.68 : imp ? 0.54 : 0.74);
    double bodyH = h * (imp ? 0.56 : golem ? 0.7 : crown ? 0.66 : 0.74);
    groundShadow(cr, cx, bottom + 2, bodyW * (imp ? 0.3 : 0.48), h * 0.045);
    if (imp) bottom -= h * 0.14;  // imps hover over their shadow

    cairo_save(cr);
    // Poses bend the whole body about its feet.
    cairo_translate(cr, cx, bottom);
    if (pose == "blink") cairo_scale(cr, 1.05, 0.94);
    if (pose == "attack") {
        cairo_rotate(cr, -0.1);
        cairo_scale(cr, 1.05, 1.05);
    }
    if (pose == "hit") {
        cairo_translate(cr, s * 0.03, 0);
        cairo_rotate(cr, 0.12);
    }
    cairo_translate(cr, -cx, -bottom);

    double top = bottom - bodyH;
    double bodyCy = top + bodyH * 0.5;
    // Horns sit behind the body.
    for (int i = 0; i < horns && i < 2; ++i) {
        double dir = i == 0 ? -1 : 1;
        double hx = cx + dir * bodyW * 0.26, hy = top + bodyH * 0.12;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, hx - bodyW * 0.1, hy + bodyH * 0.06);
        cairo_curve_to(cr, hx - bodyW * 0.02 * dir, hy - bodyH * 0.2, hx + dir * bodyW * 0.1,
                       hy - bodyH * 0.26, hx + dir * bodyW * 0.14, hy - bodyH * 0.3);
        cairo_curve_to(cr, hx + dir * bodyW * 0.08, hy - bodyH * 0.12, hx + bodyW * 0.1, hy - bodyH * 0.02,
                       hx + bodyW * 0.1, hy + bodyH * 0.06);
        cairo_close_path(cr);
        shadeAndOutline(cr, pal("paper"), hy - bodyH * 0.3, hy + bodyH * 0.06, line);
    }
    double armY = pose == "attack" ? bodyCy - bodyH * 0.12 : bodyCy + bodyH * 0.12;
    const double earY = top + bodyH * 0.36;
    if (goblin) {
        // Long pointed ears swept out sideways.
        for (int d = -1; d <= 1; d += 2) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx + d * bodyW * 0.36, earY - bodyH * 0.12);
            cairo_curve_to(cr, cx + d * bodyW * 0.6, earY - bodyH * 0.2, cx + d * bodyW * 0.7,
                           earY - bodyH * 0.3, cx + d * bodyW * 0.8, earY - bodyH * 0.34);
            cairo_curve_to(cr, cx + d * bodyW * 0.72, earY - bodyH * 0.08, cx + d * bodyW * 0.56,
                           earY + bodyH * 0.08, cx + d * bodyW * 0.36, earY + bodyH * 0.1);
            cairo_close_path(cr);
            shadeAndOutline(cr, darker(base, 0.12), earY - bodyH * 0.34, earY + bodyH * 0.1, line);
        }
    }
    if (imp) {
        // Bat wings behind the body and a pointed tail.
        for (int d = -1; d <= 1; d += 2) {
            const double wx = cx + d * bodyW * 0.35, wy = bodyCy - bodyH * 0.1;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, wx, wy + bodyH * 0.15);
            cairo_line_to(cr, cx + d * bodyW * 0.86, wy - bodyH * 0.42);
            cairo_curve_to(cr, cx + d * bodyW * 0.84, wy - bodyH * 0.1, cx + d * bodyW * 0.85,
                           wy + bodyH * 0.02, cx + d * bodyW * 0.78, wy + bodyH * 0.08);
            cairo_curve_to(cr, cx + d * bodyW * 0.72, wy - bodyH * 0.02, cx + d * bodyW * 0.66,
                           wy + bodyH * 0.08, cx + d * bodyW * 0.6, wy + bodyH * 0.16);
            cairo_curve_to(cr, cx + d * bodyW * 0.52, wy + bodyH * 0.08, cx + d * bodyW * 0.46,
                           wy + bodyH * 0.16, wx, wy + bodyH * 0.15);
            cairo_close_path(cr);
            shadeAndOutline(cr, darker(base, 0.35), wy - bodyH * 0.42, wy + bodyH * 0.16, line);
        }
        cairo_move_to(cr, cx + bodyW * 0.2, bottom - bodyH * 0.1);
        cairo_curve_to(cr, cx + bodyW * 0.5, bottom + bodyH * 0.1, cx + bodyW * 0.7, bottom,
                       cx + bodyW * 0.66, bottom - bodyH * 0.22);
        strokeLine(cr, palette::outline(), line * 3.2);
        cairo_move_to(cr, cx + bodyW * 0.2, bottom - bodyH * 0.1);
        cairo_curve_to(cr, cx + bodyW * 0.5, bottom + bodyH * 0.1, cx + bodyW * 0.7, bottom,
                       cx + bodyW * 0.66, bottom - bodyH * 0.22);
        strokeLine(cr, darker(base, 0.2), line * 1.4);
        const double tx = cx + bodyW * 0.66, ty = bottom - bodyH * 0.22;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, tx, ty - bodyH * 0.14);
        cairo_line_to(cr, tx + bodyW * 0.1, ty + bodyH * 0.02);
        cairo_line_to(cr, tx - bodyW * 0.1, ty + bodyH * 0.02);
        cairo_close_path(cr);
        shadeAndOutline(cr, darker(base, 0.2), ty - bodyH * 0.14, ty, line);
    }
    // Body, feet and arms share one outline and one shade: a blob for slimes, goblins and imps, a block
    // of stone with heavy fists for golems; imps hover without feet.
    if (golem) {
        roundedRectPath(cr, cx - bodyW / 2, top, bodyW, bodyH, bodyW * 0.2);
        roundedRectPath(cr, cx - bodyW * 0.4, bottom - bodyH * 0.14, bodyW * 0.3, bodyH * 0.16, bodyW * 0.05);
        roundedRectPath(cr, cx + bodyW * 0.1, bottom - bodyH * 0.14, bodyW * 0.3, bodyH * 0.16, bodyW * 0.05);
        roundedRectPath(cr, cx - bodyW * 0.66, armY - bodyH * 0.14, bodyW * 0.24, bodyH * 0.26, bodyW * 0.07);
        roundedRectPath(cr, cx + bodyW * 0.42, armY - bodyH * 0.14, bodyW * 0.24, bodyH * 0.26, bodyW * 0.07);
    } else {
        ellipsePath(cr, cx, bodyCy, bodyW / 2, bodyH / 2);
        if (!imp) {
            ellipsePath(cr, cx - bodyW * 0.24, bottom - bodyH * 0.07, bodyW * 0.16, bodyH * 0.09);
            ellipsePath(cr, cx + bodyW * 0.24, bottom - bodyH * 0.07, bodyW * 0.16, bodyH * 0.09);
        }
        const double armW = goblin ? 0.08 : 0.1;
        ellipsePath(cr, cx - bodyW * 0.5, armY, bodyW * armW, bodyH * 0.13);
        ellipsePath(cr, cx + bodyW * 0.5, armY, bodyW * armW, bodyH * 0.13);
    }
    sphereAndOutline(cr, base, cx, bodyCy - bodyH * 0.05, bodyH * 0.6, line);
    if (golem) {
        // Cracks in the stone and a cap of moss.
        for (int i = 0; i < 3; ++i) {
            double x = cx + (dice.next() - 0.5) * bodyW * 0.7, y = top + bodyH * (0.55 + dice.next() * 0.3);
            if (std::fabs(x - cx) < bodyW * 0.15) x += bodyW * 0.25;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + bodyW * 0.05, y + bodyH * 0.06);
            cairo_line_to(cr, x + bodyW * 0.02, y + bodyH * 0.12);
            cairo_move_to(cr, x + bodyW * 0.05, y + bodyH * 0.06);
            cairo_line_to(cr, x + bodyW * 0.1, y + bodyH * 0.08);
            strokeLine(cr, darker(base, 0.45), line * 0.8);
        }
        cloudPath(cr, cx - bodyW * 0.36, top - bodyH * 0.08, bodyW * 0.72, bodyH * 0.2, index);
        shadeAndOutline(cr, pal("leaf"), top - bodyH * 0.08, top + bodyH * 0.12, line * 0.8);
    } else {
        // Belly and spots.
        ellipsePath(cr, cx, top + bodyH * 0.7, bodyW * 0.28, bodyH * 0.2);
        setRgb(cr, lighter(base, 0.4), 0.85);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            double sx = cx + (dice.next() - 0.5) * bodyW * 0.7,
                   sy = top + bodyH * (0.12 + dice.next() * 0.15);
            if (std::fabs(sx - cx) < bodyW * 0.12) sx += bodyW * 0.2;
            ellipsePath(cr, sx, sy, bodyW * 0.045, bodyW * 0.04);
            setRgb(cr, darker(base, 0.3), 0.45);
            cairo_fill(cr);
        }
        gloss(cr, cx - bodyW * 0.22, top + bodyH * 0.16, bodyW * 0.16, bodyH * 0.08, 0.7);
    }

    // Face.
    double eyeY = top + bodyH * 0.38, eyeDx = bodyW * 0.17, eyeR = bodyW * 0.11;
    double mouthY = top + bodyH * 0.6;
    if (pose == "blink") {
        closedEye(cr, cx - eyeDx, eyeY, eyeR, false);
        closedEye(cr, cx + eyeDx, eyeY, eyeR, false);
    } else if (pose == "hit") {
        closedEye(cr, cx - eyeDx, eyeY, eyeR * 0.8, true);
        closedEye(cr, cx + eyeDx, eyeY, eyeR * 0.8, true);
    } else {
        double look = pose == "attack" ? 0.45 : 0.15;
        eye(cr, cx - eyeDx, eyeY, eyeR, 0.1, look);
        eye(cr, cx + eyeDx, eyeY, eyeR, -0.1, look);
    }
    if (pose == "attack") {
        // Angry brows.
        for (int d = -1; d <= 1; d += 2) {
            cairo_move_to(cr, cx + d * (eyeDx + eyeR * 1.1), eyeY - eyeR * 1.5);
            cairo_line_to(cr, cx + d * eyeDx * 0.25, eyeY - eyeR * 0.9);
            strokeLine(cr, palette::outline(), line * 1.6);
        }
        // Wide open mouth with tongue and fangs.
        ellipsePath(cr, cx, mouthY + bodyH * 0.04, bodyW * 0.16, bodyH * 0.11);
        setRgb(cr, palette::outline());
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        ellipsePath(cr, cx, mouthY + bodyH * 0.13, bodyW * 0.11, bodyH * 0.07);
        setRgb(cr, pal("red"));
        cairo_fill(cr);
        cairo_restore(cr);
        for (int d = -1; d <= 1; d += 2) {
            cairo_move_to(cr, cx + d * bodyW * 0.1, mouthY - bodyH * 0.05);
            cairo_line_to(cr, cx + d * bodyW * 0.05, mouthY - bodyH * 0.05);
            cairo_line_to(cr, cx + d * bodyW * 0.075, mouthY + bodyH * 0.02);
            cairo_close_path(cr);
            setRgb(cr, palette::white());
            cairo_fill(cr);
        }
    } else if (pose == "hit") {
        ellipsePath(cr, cx, mouthY + bodyH * 0.02, bodyW * 0.06, bodyH * 0.05);
        setRgb(cr, palette::outline());
        cairo_fill(cr);
    } else {
        cairo_arc(cr, cx, mouthY - bodyH * 0.06, bodyW * 0.14, kPi * 0.2, kPi * 0.8);
        strokeLine(cr, palette::outline(), line * 1.1);
        cairo_move_to(cr, cx + bodyW * 0.04, mouthY + bodyH * 0.035);
        cairo_line_to(cr, cx + bodyW * 0.09, mouthY + bodyH * 0.02);
        cairo_line_to(cr, cx + bodyW * 0.068, mouthY + bodyH * 0.075);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setRgb(cr, palette::outline());
        cairo_set_line_width(cr, line * 0.6);
        cairo_stroke_preserve(cr);
        setRgb(cr, palette::white());
        cairo_fill(cr);
    }
    blush(cr, cx - bodyW * 0.3, mouthY - bodyH * 0.04, bodyW * 0.06);
    blush(cr, cx + bodyW * 0.3, mouthY - bodyH * 0.04, bodyW * 0.06);
    if (goblin) {
        // A big hooked nose between the eyes and the mouth.
        ellipsePath(cr, cx, (eyeY + mouthY) / 2 + bodyH * 0.01, bodyW * 0.09, bodyH * 0.07);
        sphereAndOutline(cr, darker(base, 0.1), cx, (eyeY + mouthY) / 2, bodyW * 0.1, line * 0.8);
    }
    if (golem) {
        // A heavy stone brow over the eyes.
        roundedRectPath(cr, cx - bodyW * 0.36, eyeY - eyeR * 1.9, bodyW * 0.72, eyeR * 0.7, eyeR * 0.3);
        shadeAndOutline(cr, darker(base, 0.15), eyeY - eyeR * 1.9, eyeY - eyeR * 1.2, line * 0.8);
    }

    if (crown) {
        double cw = bodyW * 0.42, ch = bodyH * 0.24, bx = cx - cw / 2, by = top + bodyH * 0.04;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx, by - ch);
        cairo_line_to(cr, bx + cw * 0.25, by - ch * 0.5);
        cairo_line_to(cr, bx + cw * 0.5, by - ch * 1.1);
        cairo_line_to(cr, bx + cw * 0.75, by - ch * 0.5);
        cairo_line_to(cr, bx + cw, by - ch);
        cairo_line_to(cr, bx + cw, by);
        cairo_close_path(cr);
        shadeAndOutline(cr, palette::gold(), by - ch, by, line);
        ellipsePath(cr, cx, by - ch * 0.3, cw * 0.07, cw * 0.07);
        setRgb(cr, pal("red"));
        cairo_fill(cr);
    }
    if (pose == "hit") {
        // Flash and a sweat drop.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        double dx = cx + bodyW * 0.42, dy = top + bodyH * 0.1, dr = bodyW * 0.06;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, dx, dy - dr * 2);
        cairo_curve_to(cr, dx + dr * 1.2, dy - dr * 0.2, dx + dr, dy + dr, dx, dy + dr);
        cairo_curve_to(cr, dx - dr, dy + dr, dx - dr * 1.2, dy - dr * 0.2, dx, dy - dr * 2);
        cairo_close_path(cr);
        shadeAndOutline(cr, pal("sky"), dy - dr * 2, dy + dr, line * 0.7);
    }
    cairo_restore(cr);
}

void drawCloud(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    std::string style = p.str("style", "big");
    bool storm = style == "storm";
    Rgb base = p.color("color", storm ? "dark" : "grey");
    double s = std::min(w, h), line = lineFor(s), m = line + 2;
    // A storm cloud takes 78% of the height and leaves the rest for the bolt; other styles fill
    // the canvas up to the margin m.
    double ch = storm ? h * 0.78 : h - 2 * m;
    // "seed" wins over "index", which wins over 3, so numbered clouds pass different seeds without
    // naming one.
    cloudPath(cr, m, m, w - 2 * m, ch, p.integer("seed", p.integer("index", 3)));
    shadeAndOutline(cr, base, m, m + ch, line);
    gloss(cr, w * 0.34, m + ch * 0.26, w * 0.12, ch * 0.08, 0.45);
    gloss(cr, w * 0.62, m + ch * 0.2, w * 0.08, ch * 0.06, 0.35);
    if (p.flag("face", true)) {
        double fy = m + ch * 0.55, fx = w / 2, er = s * 0.07;
        for (int d = -1; d <= 1; d += 2) {
            ellipsePath(cr, fx + d * s * 0.16, fy, er, er * 1.15);
            setRgb(cr, palette::outline());
            cairo_fill(cr);
            // The brow is higher at its outer end (1.9 er) than at its inner end (1.0 er), which
            // gives a scowl.
            cairo_move_to(cr, fx + d * s * 0.27, fy - er * 1.9);
            cairo_line_to(cr, fx + d * s * 0.08, fy - er * 1.0);
            strokeLine(cr, palette::outline(), line * 1.2);
        }
        // The angles from 1.2 to 1.8 of pi cover the upper part of the circle, so this mouth
        // curves down, unlike the monster's smile.
        cairo_arc(cr, fx, fy + s * 0.16, s * 0.08, kPi * 1.2, kPi * 1.8);
        strokeLine(cr, palette::outline(), line);
    }
    if (storm) {
        // A lightning bolt under the cloud.
        double bx = w * 0.55, by = m + ch * 0.8, bh = h - by - 2;
        // The bolt starts at 80% of the cloud's height and is drawn last, so its top overlaps the
        // cloud and no gap shows. With h = 100 and m = 5, by is 67.4, bh is 30.6 and the tip ends
        // near 97.4.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + bh * 0.28, by);
        cairo_line_to(cr, bx + bh * 0.1, by + bh * 0.42);
        cairo_line_to(cr, bx + bh * 0.32, by + bh * 0.42);
        cairo_line_to(cr, bx - bh * 0.12, by + bh * 0.98);
        cairo_line_to(cr, bx + bh * 0.0, by + bh * 0.55);
        cairo_line_to(cr, bx - bh * 0.2, by + bh * 0.55);
        cairo_close_path(cr);
        shadeAndOutline(cr, pal("yellow"), by, by + bh, line * 0.8);
    }
}

void drawSpark(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    Rgb base = p.color("color", "yellow");
    // Kept within 3 to 16 points whatever the manifest asks for.
    int points = std::max(3, std::min(16, p.integer("points", 8)));
    double s = std::min(w, h), line = lineFor(s), cx = w / 2, cy = h / 2;
    double r = s / 2 - line - 1;
    starPath(cr, cx, cy, r, r * 0.5, points, p.num("rotation", 0));
    shadeAndOutline(cr, base, cy - r, cy + r, line);
    // The white core repeats the point count and rotation of the outer star, so its rays lie
    // inside the coloured ones.
    starPath(cr, cx, cy, r * 0.55, r * 0.28, points, p.num("rotation", 0));
    setRgb(cr, palette::white(), 0.9);
    cairo_fill(cr);
}

// The sixteen creatures of the catalogue, four to a grade, each grade holding one of every element in
// the catalogue's order (none, fire, water, earth): what each one looks like, so that its picture says
// its name and its element.
enum class Ears { None, Bunny, Cat, Bear, Tufts, Fins, Horns };
enum class Extra { None, Leaf, Flame, Wave, Rocks, Wings, Shell, Halo, Tail };
struct CreatureLook {
    const char* color;  // the body colour of its element
    Ears ears;
    Extra extra, extra2;
    bool drop, rock;  // a drop's pointed body, a rough stone body
};
const CreatureLook kCreatureLooks[16] = {
    {"green", Ears::None, Extra::Leaf, Extra::None, false, false},     // Sprout
    {"fire", Ears::None, Extra::Flame, Extra::None, false, false},     // Cinder
    {"water", Ears::None, Extra::None, Extra::None, true, false},      // Dewdrop
    {"ground", Ears::None, Extra::None, Extra::None, false, true},     // Pebble
    {"pink", Ears::Bunny, Extra::None, Extra::None, false, false},     // Pip
    {"orange", Ears::Cat, Extra::Flame, Extra::None, false, false},    // Ember
    {"teal", Ears::Fins, Extra::Wave, Extra::None, false, false},      // Ripple
    {"brown", Ears::None, Extra::Rocks, Extra::None, false, true},     // Boulder
    {"purple", Ears::Tufts, Extra::Wings, Extra::None, false, false},  // Moon Owl
    {"fire", Ears::Cat, Extra::Tail, Extra::None, false, false},       // Blaze Fox
    {"water", Ears::None, Extra::Shell, Extra::None, false, false},    // Tide Turtle
    {"ground", Ears::Bear, Extra::Rocks, Extra::None, false, false},   // Rock Bear
    {"white", Ears::None, Extra::Wings, Extra::Halo, false, false},    // Seraph
    {"red", Ears::Tufts, Extra::Wings, Extra::Flame, false, false},    // Phoenix
    {"blue", Ears::Horns, Extra::Wave, Extra::Tail, false, false},     // Leviathan
    {"brown", Ears::Horns, Extra::Rocks, Extra::None, false, true},    // Behemoth
};

void creatureWings(cairo_t* cr, double cx, double cy, double R, const Rgb& base, double line) {
    for (int d = -1; d <= 1; d += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + d * R * 0.9, cy - R * 0.25);
        cairo_rotate(cr, d * 0.55);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, R * 0.25);
        cairo_curve_to(cr, d * R * 0.15, -R * 0.6, d * R * 0.75, -R * 0.75, d * R * 0.7, 0);
        cairo_curve_to(cr, d * R * 0.55, R * 0.2, d * R * 0.3, R * 0.35, 0, R * 0.25);
        cairo_close_path(cr);
        cairo_restore(cr);
        shadeAndOutline(cr, base, cy - R, cy + R * 0.3, line);
    }
}

void creatureEars(cairo_t* cr, Ears ears, double cx, double cy, double R) {
    switch (ears) {
        case Ears::Bunny:
            ellipsePath(cr, cx - R * 0.38, cy - R * 1.2, R * 0.2, R * 0.55);
            ellipsePath(cr, cx + R * 0.38, cy - R * 1.2, R * 0.2, R * 0.55);
            break;
        case Ears::Cat:
            for (int d = -1; d <= 1; d += 2) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, cx + d * R * 0.85, cy - R * 0.3);
                cairo_line_to(cr, cx + d * R * 0.75, cy - R * 1.3);
                cairo_line_to(cr, cx + d * R * 0.2, cy - R * 0.8);
                cairo_close_path(cr);
            }
            break;
        case Ears::Bear:
            ellipsePath(cr, cx - R * 0.72, cy - R * 0.78, R * 0.32, R * 0.32);
            ellipsePath(cr, cx + R * 0.72, cy - R * 0.78, R * 0.32, R * 0.32);
            break;
        case Ears::Tufts:
            for (int d = -1; d <= 1; d += 2) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, cx + d * R * 0.75, cy - R * 0.5);
                cairo_line_to(cr, cx + d * R * 1.0, cy - R * 1.15);
                cairo_line_to(cr, cx + d * R * 0.35, cy - R * 0.85);
                cairo_close_path(cr);
            }
            break;
        case Ears::Fins:
            for (int d = -1; d <= 1; d += 2) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, cx + d * R * 0.95, cy - R * 0.3);
                cairo_curve_to(cr, cx + d * R * 1.55, cy - R * 0.7, cx + d * R * 1.5, cy + R * 0.1,
                               cx + d * R * 1.0, cy + R * 0.2);
                cairo_close_path(cr);
            }
            break;
        case Ears::Horns:
            for (int d = -1; d <= 1; d += 2) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, cx + d * R * 0.45, cy - R * 0.75);
                cairo_curve_to(cr, cx + d * R * 0.7, cy - R * 1.2, cx + d * R * 1.15, cy - R * 1.25,
                               cx + d * R * 1.2, cy - R * 1.5);
                cairo_curve_to(cr, cx + d * R * 0.95, cy - R * 0.8, cx + d * R * 0.8, cy - R * 0.6,
                               cx + d * R * 0.7, cy - R * 0.55);
                cairo_close_path(cr);
            }
            break;
        case Ears::None:
            break;
    }
}

// The pieces drawn over the body: a sprout, a flame crest, a wave crest, stones, a shell, a halo.
void creatureExtraOver(cairo_t* cr, Extra extra, double cx, double cy, double R, const Rgb& base,
                       double line) {
    switch (extra) {
        case Extra::Leaf:
            for (int d = -1; d <= 1; d += 2) {
                cairo_save(cr);
                cairo_translate(cr, cx + d * R * 0.05, cy - R * 1.0);
                cairo_rotate(cr, d * 0.7);
                ellipsePath(cr, 0, -R * 0.28, R * 0.16, R * 0.3);
                cairo_restore(cr);
                shadeAndOutline(cr, pal("leaf"), cy - R * 1.5, cy - R * 0.9, line);
            }
            break;
        case Extra::Flame:
            flamePath(cr, cx, cy - R * 1.05, R * 0.42);
            shadeAndOutline(cr, pal("yellow"), cy - R * 1.5, cy - R * 0.6, line);
            flamePath(cr, cx, cy - R * 0.95, R * 0.22);
            setRgb(cr, pal("orange"));
            cairo_fill(cr);
            break;
        case Extra::Wave:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - R * 0.45, cy - R * 0.8);
            cairo_curve_to(cr, cx - R * 0.3, cy - R * 1.55, cx + R * 0.55, cy - R * 1.45, cx + R * 0.35,
                           cy - R * 0.95);
            cairo_curve_to(cr, cx + R * 0.1, cy - R * 1.2, cx - R * 0.1, cy - R * 1.0, cx + R * 0.1,
                           cy - R * 0.82);
            cairo_close_path(cr);
            shadeAndOutline(cr, lighter(base, 0.45), cy - R * 1.5, cy - R * 0.8, line);
            break;
        case Extra::Rocks:
            for (int i = 0; i < 3; ++i) {
                const double x = cx + (i - 1) * R * 0.55, y = cy - R * (i == 1 ? 0.78 : 0.55);
                cairo_new_sub_path(cr);
                for (int k = 0; k < 5; ++k) {
                    const double a = kPi * 2 * k / 5 - kPi / 2, rr = R * (k % 2 ? 0.15 : 0.19);
                    cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr);
                }
                cairo_close_path(cr);
                shadeAndOutline(cr, pal("grey"), y - R * 0.2, y + R * 0.2, line * 0.8);
            }
            break;
        case Extra::Shell:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy - R * 0.15, R * 0.95, kPi * 1.05, kPi * 1.95);
            cairo_close_path(cr);
            shadeAndOutline(cr, pal("green"), cy - R * 1.1, cy - R * 0.15, line);
            for (int i = -1; i <= 1; ++i) {
                ellipsePath(cr, cx + i * R * 0.42, cy - R * (i == 0 ? 0.72 : 0.48), R * 0.15, R * 0.11);
                setRgb(cr, darker(pal("green"), 0.25), 0.8);
                cairo_fill(cr);
            }
            break;
        case Extra::Halo:
            ellipsePath(cr, cx, cy - R * 1.35, R * 0.5, R * 0.14);
            cairo_set_line_width(cr, line * 3.2);
            setRgb(cr, palette::outline());
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, line * 1.4);
            setRgb(cr, palette::gold());
            cairo_stroke(cr);
            break;
        default:
            break;
    }
}

void drawCreature(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    int index = std::clamp(p.integer("index", 1), 1, 16);
    const CreatureLook& look = kCreatureLooks[index - 1];
    Rgb base = p.str("color").empty() ? pal(look.color) : p.color("color", "green");
    double s = std::min(w, h), line = lineFor(s), cx = w / 2, cy = h * 0.6;
    double R = s * 0.28;
    groundShadow(cr, cx, h - line - 3, R * 0.9, s * 0.045);
    // Behind the body: wings and a tail.
    for (Extra e : {look.extra, look.extra2}) {
        if (e == Extra::Wings) creatureWings(cr, cx, cy, R, lighter(base, 0.35), line);
        if (e == Extra::Tail) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx + R * 0.7, cy + R * 0.6);
            cairo_curve_to(cr, cx + R * 1.7, cy + R * 0.5, cx + R * 1.6, cy - R * 0.6, cx + R * 1.25,
                           cy - R * 0.8);
            cairo_curve_to(cr, cx + R * 1.15, cy - R * 0.2, cx + R * 1.0, cy + R * 0.2, cx + R * 0.6,
                           cy + R * 0.2);
            cairo_close_path(cr);
            shadeAndOutline(cr, base, cy - R * 0.8, cy + R * 0.6, line);
            ellipsePath(cr, cx + R * 1.28, cy - R * 0.62, R * 0.14, R * 0.16);
            setRgb(cr, palette::white(), 0.95);
            cairo_fill(cr);
        }
    }
    // Ears, feet and body under one outline.
    creatureEars(cr, look.ears, cx, cy, R);
    ellipsePath(cr, cx - R * 0.45, cy + R * 0.85, R * 0.26, R * 0.16);
    ellipsePath(cr, cx + R * 0.45, cy + R * 0.85, R * 0.26, R * 0.16);
    if (look.drop) {
        dropPath(cr, cx, cy - R * 0.2, R * 1.25);
    } else if (look.rock) {
        cairo_new_sub_path(cr);
        static const double kRough[] = {1.0, 0.9, 1.05, 0.92, 1.0, 0.88, 1.04, 0.93, 0.98, 0.9};
        for (int k = 0; k < 10; ++k) {
            const double a = kPi * 2 * k / 10 - kPi / 2;
            cairo_line_to(cr, cx + std::cos(a) * R * 1.1 * kRough[k],
                          cy + std::sin(a) * R * 0.98 * kRough[k]);
        }
        cairo_close_path(cr);
    } else {
        ellipsePath(cr, cx, cy, R * 1.05, R * 0.95);
    }
    sphereAndOutline(cr, base, cx, cy - R * 0.1, R * 1.2, line);
    ellipsePath(cr, cx, cy + R * 0.4, R * 0.55, R * 0.38);
    setRgb(cr, lighter(base, 0.55), 0.9);
    cairo_fill(cr);
    for (Extra e : {look.extra, look.extra2}) creatureExtraOver(cr, e, cx, cy, R, base, line);
    gloss(cr, cx - R * 0.45, cy - R * 0.5, R * 0.28, R * 0.15, 0.75);
    eye(cr, cx - R * 0.38, cy - R * 0.1, R * 0.25, 0.15, 0.2);
    eye(cr, cx + R * 0.38, cy - R * 0.1, R * 0.25, -0.15, 0.2);
    blush(cr, cx - R * 0.68, cy + R * 0.2, R * 0.15);
    blush(cr, cx + R * 0.68, cy + R * 0.2, R * 0.15);
    if (look.ears == Ears::Tufts) {  // a beak
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - R * 0.12, cy + R * 0.1);
        cairo_line_to(cr, cx + R * 0.12, cy + R * 0.1);
        cairo_line_to(cr, cx, cy + R * 0.32);
        cairo_close_path(cr);
        shadeAndOutline(cr, pal("orange"), cy + R * 0.1, cy + R * 0.32, line * 0.7);
    } else {
        cairo_arc(cr, cx - R * 0.09, cy + R * 0.18, R * 0.09, 0, kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + R * 0.09, cy + R * 0.18, R * 0.09, 0, kPi);
        strokeLine(cr, palette::outline(), line * 0.8);
    }
}

// What sets the four characters apart at a glance: the rookie's cap, the fever witch's pointed hat and
// long hair, the iron wall's steel helmet, the gold finder's wide explorer hat and ponytail.
enum class Headwear { Cap, WitchHat, Helmet, ExplorerHat };
struct CharacterLook {
    const char* shirt;
    const char* hat;
    const char* hair;  // null: hidden under the headwear
    Headwear headwear;
};
const CharacterLook kCharacterLooks[4] = {
    {"blue", "red", nullptr, Headwear::Cap},
    {"purple", "night", "pink", Headwear::WitchHat},
    {"green", "grey", nullptr, Headwear::Helmet},
    {"orange", "wood", "hair", Headwear::ExplorerHat},
};

void characterHair(cairo_t* cr, const CharacterLook& look, double cx, double headY, double headR, double line) {
    if (!look.hair) return;
    if (look.headwear == Headwear::WitchHat) {
        roundedRectPath(cr, cx - headR * 1.05, headY - headR * 0.5, headR * 2.1, headR * 1.75, headR * 0.6);
    } else {
        ellipsePath(cr, cx + headR * 0.95, headY + headR * 0.25, headR * 0.28, headR * 0.55);  // the ponytail
    }
    shadeAndOutline(cr, pal(look.hair), headY - headR, headY + headR * 1.2, line);
}

void characterHeadwear(cairo_t* cr, const CharacterLook& look, double cx, double headY, double headR, double line) {
    const Rgb hat = pal(look.hat);
    switch (look.headwear) {
        case Headwear::Cap:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, headY - headR * 0.15, headR * 1.02, kPi * 1.0, kPi * 2.0);
            cairo_close_path(cr);
            roundedRectPath(cr, cx - headR * 0.1, headY - headR * 0.32, headR * 1.35, headR * 0.3, headR * 0.15);
            shadeAndOutline(cr, hat, headY - headR * 1.2, headY, line);
            ellipsePath(cr, cx, headY - headR * 0.85, headR * 0.14, headR * 0.12);
            setRgb(cr, palette::white());
            cairo_fill(cr);
            break;
        case Headwear::WitchHat:
            ellipsePath(cr, cx, headY - headR * 0.55, headR * 1.45, headR * 0.3);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - headR * 0.8, headY - headR * 0.6);
            cairo_curve_to(cr, cx - headR * 0.4, headY - headR * 1.2, cx + headR * 0.1, headY - headR * 1.5,
                           cx + headR * 0.75, headY - headR * 1.62);
            cairo_curve_to(cr, cx + headR * 0.45, headY - headR * 1.2, cx + headR * 0.7, headY - headR * 0.9,
                           cx + headR * 0.8, headY - headR * 0.6);
            cairo_close_path(cr);
            shadeAndOutline(cr, hat, headY - headR * 1.6, headY - headR * 0.3, line);
            roundedRectPath(cr, cx - headR * 0.72, headY - headR * 0.82, headR * 1.44, headR * 0.2, headR * 0.08);
            setRgb(cr, pal("pink"));
            cairo_fill(cr);
            starPath(cr, cx + headR * 0.72, headY - headR * 1.55, headR * 0.2, headR * 0.08, 5, 0);
            setRgb(cr, pal("yellow"));
            cairo_fill(cr);
            break;
        case Headwear::Helmet:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, headY - headR * 0.1, headR * 1.08, kPi * 1.0, kPi * 2.0);
            cairo_close_path(cr);
            shadeAndOutline(cr, hat, headY - headR * 1.2, headY, line);
            roundedRectPath(cr, cx - headR * 1.15, headY - headR * 0.28, headR * 2.3, headR * 0.3, headR * 0.12);
            shadeAndOutline(cr, darker(hat, 0.15), headY - headR * 0.3, headY, line);
            roundedRectPath(cr, cx - headR * 0.12, headY - headR * 1.15, headR * 0.24, headR * 0.9, headR * 0.1);
            shadeAndOutline(cr, pal("red"), headY - headR * 1.15, headY - headR * 0.25, line * 0.8);
            gloss(cr, cx - headR * 0.5, headY - headR * 0.75, headR * 0.22, headR * 0.12, 0.8);
            break;
        case Headwear::ExplorerHat:
            ellipsePath(cr, cx, headY - headR * 0.5, headR * 1.5, headR * 0.32);
            shadeAndOutline(cr, hat, headY - headR * 0.8, headY - headR * 0.2, line);
            roundedRectPath(cr, cx - headR * 0.75, headY - headR * 1.25, headR * 1.5, headR * 0.8, headR * 0.35);
            shadeAndOutline(cr, hat, headY - headR * 1.25, headY - headR * 0.45, line);
            roundedRectPath(cr, cx - headR * 0.75, headY - headR * 0.72, headR * 1.5, headR * 0.18, headR * 0.06);
            setRgb(cr, pal("gold"));
            cairo_fill(cr);
            break;
    }
}

void drawCharacter(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    int index = std::max(1, p.integer("index", 1));
    const CharacterLook& look = kCharacterLooks[(index - 1) % 4];
    Rgb shirt = p.color("color", look.shirt);
    bool attack = p.str("pose", "stay") == "attack";
    double s = std::min(w, h), line = lineFor(s), cx = w / 2;
    double headR = w * 0.25, headY = h * 0.33;
    double bodyTop = h * 0.53, bodyH = h * 0.27, bodyW = w * 0.44;
    double feetY = h - line - 8;
    groundShadow(cr, cx, feetY + 4, w * 0.3, h * 0.035);
    // Legs.
    for (int d = -1; d <= 1; d += 2) {
        roundedRectPath(cr, cx + d * bodyW * 0.22 - w * 0.07, bodyTop + bodyH * 0.7, w * 0.14,
                        feetY - bodyTop - bodyH * 0.7, w * 0.06);
        shadeAndOutline(cr, pal("night"), bodyTop + bodyH * 0.7, feetY, line);
    }
    // Arms (behind the body when resting; the throwing arm goes up when attacking).
    auto arm = [&](double dir, bool up) {
        cairo_save(cr);
        cairo_translate(cr, cx + dir * bodyW * 0.45, bodyTop + bodyH * 0.2);
        cairo_rotate(cr, up ? dir * -2.4 : dir * -0.35);
        roundedRectPath(cr, -w * 0.055, 0, w * 0.11, bodyH * 0.75, w * 0.05);
        cairo_restore(cr);
        shadeAndOutline(cr, shirt, bodyTop, bodyTop + bodyH, line);
    };
    arm(-1, false);
    arm(1, attack);
    roundedRectPath(cr, cx - bodyW / 2, bodyTop, bodyW, bodyH, bodyW * 0.3);
    shadeAndOutline(cr, shirt, bodyTop, bodyTop + bodyH, line);
    // A star on the shirt.
    starPath(cr, cx, bodyTop + bodyH * 0.45, bodyW * 0.16, bodyW * 0.07, 5, 0);
    setRgb(cr, palette::white(), 0.9);
    cairo_fill(cr);
    if (attack) {
        // The bubble about to be thrown, held high.
        double bx = cx + bodyW * 0.55, by = bodyTop - bodyH * 0.55, br = w * 0.1;
        ellipsePath(cr, bx, by, br, br);
        sphereAndOutline(cr, pal("yellow"), bx, by, br, line);
        gloss(cr, bx - br * 0.3, by - br * 0.4, br * 0.4, br * 0.25, 0.9);
    }
    // Hair behind the head, the head, and its headwear.
    characterHair(cr, look, cx, headY, headR, line);
    ellipsePath(cr, cx, headY, headR, headR * 0.95);
    sphereAndOutline(cr, pal("skin"), cx, headY, headR * 1.1, line);
    characterHeadwear(cr, look, cx, headY, headR, line);
    double eyeY = headY + headR * 0.15, eyeDx = headR * 0.36;
    eye(cr, cx - eyeDx, eyeY, headR * 0.17, 0.2, 0.1);
    if (attack)
        closedEye(cr, cx + eyeDx, eyeY, headR * 0.17, false);
    else
        eye(cr, cx + eyeDx, eyeY, headR * 0.17, 0.2, 0.1);
    blush(cr, cx - headR * 0.62, headY + headR * 0.45, headR * 0.14);
    blush(cr, cx + headR * 0.62, headY + headR * 0.45, headR * 0.14);
    if (attack) {
        ellipsePath(cr, cx, headY + headR * 0.55, headR * 0.16, headR * 0.13);
        setRgb(cr, palette::outline());
        cairo_fill(cr);
    } else {
        cairo_arc(cr, cx, headY + headR * 0.38, headR * 0.22, kPi * 0.2, kPi * 0.8);
        strokeLine(cr, palette::outline(), line);
    }
}

void drawBackdrop(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    struct Theme {
        const char* skyTop;
        const char* skyBottom;
        const char* wall;
        const char* accent;
    };
    static const Theme kThemes[] = {
        {"blue", "sky", "wood", "green"},     {"sky", "cream", "grey", "teal"},
        {"purple", "pink", "bronze", "lime"}, {"night", "purple", "dark", "yellow"},
        {"teal", "lime", "brown", "green"},   {"red", "orange", "woodDark", "gold"},
    };
    // Themes repeat after six, but the dice and cloud seeds use the unwrapped index. Theme 7 thus
    // has the colours of theme 1 with towers and clouds drawn from other seeds.
    int index = std::max(0, p.integer("theme", p.integer("index", 0)));
    const Theme& t = kThemes[index % 6];
    Rgb skyTop = pal(t.skyTop), skyBottom = lighter(pal(t.skyBottom), 0.2), wall = pal(t.wall),
        accent = pal(t.accent);
    double line = lineFor(std::min(w, h)) * 0.8;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, skyTop.r, skyTop.g, skyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, skyBottom.r, skyBottom.g, skyBottom.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // cairo_set_source holds its own reference to the pattern, so this releases just the one from
    // its creation.
    cairo_pattern_destroy(sky);
    Dice dice(index * 7 + 1);
    // Distant towers in the haze.
    Rgb haze = mix(wall, skyBottom, 0.6);
    for (int i = 0; i < 5; ++i) {
        double tw = w * (0.1 + dice.next() * 0.06), tx = w * (0.05 + i * 0.2) + dice.next() * w * 0.05;
        // Towers are 0.35h to 0.60h tall with ty measured up from 0.62h. The rectangle goes on to
        // 0.72h, below the wall top at 0.55h, so the wall hides their feet.
        double th = h * (0.35 + dice.next() * 0.25), ty = h * 0.62 - th;
        cairo_rectangle(cr, tx, ty, tw, th + h * 0.1);
        cairo_move_to(cr, tx - tw * 0.15, ty);
        cairo_line_to(cr, tx + tw / 2, ty - tw * 0.8);
        cairo_line_to(cr, tx + tw * 1.15, ty);
        cairo_close_path(cr);
        setRgb(cr, haze, 0.9);
        cairo_fill(cr);
    }
    // Two clouds.
    for (int i = 0; i < 2; ++i) {
        double cw = w * 0.22, chh = h * 0.12, x = w * (0.1 + 0.5 * i) + dice.next() * w * 0.1,
               y = h * 0.08 + i * h * 0.06;
        cloudPath(cr, x, y, cw, chh, index + i);
        cairo_save(cr);
        cairo_set_line_width(cr, line * 2);
        setRgb(cr, lighter(skyTop, 0.3));
        // The wide stroke goes first and the white fill then covers its inner half, leaving a soft
        // rim outside the cloud.
        cairo_stroke_preserve(cr);
        setRgb(cr, palette::white(), 0.95);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The near wall with battlements, bricks and lit windows.
    double wallTop = h * 0.55, floorTop = h * 0.86, merlon = w / 12;
    cairo_new_sub_path(cr);
    // The wall runs past both sides and below the floor line, which keeps its side edges off the
    // canvas and lets the floor cover its lower edge.
    cairo_move_to(cr, -line, floorTop + line);
    cairo_line_to(cr, -line, wallTop);
    for (int i = 0; i < 12; ++i) {
        double x = i * merlon;
        // A twelfth of the width holds one merlon, from 0.15 to 0.6 of the slot. With w = 1200 the
        // first stands from x = 15 to 60 and rises 45.
        cairo_line_to(cr, x + merlon * 0.15, wallTop);
        cairo_line_to(cr, x + merlon * 0.15, wallTop - merlon * 0.45);
        cairo_line_to(cr, x + merlon * 0.6, wallTop - merlon * 0.45);
        cairo_line_to(cr, x + merlon * 0.6, wallTop);
    }
    cairo_line_to(cr, w + line, wallTop);
    cairo_line_to(cr, w + line, floorTop + line);
    cairo_close_path(cr);
    shadeAndOutline(cr, wall, wallTop - merlon * 0.45, floorTop, line);
    cairo_save(cr);
    setRgb(cr, darker(wall, 0.35), 0.35);
    cairo_set_line_width(cr, std::max(1.0, line * 0.6));
    double brickH = (floorTop - wallTop) / 5;
    for (int row = 1; row < 5; ++row) {
        double y = wallTop + row * brickH;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        // Odd rows start half a brick in, which staggers the joints. Lines gather in one path for
        // a single stroke, so the translucent colour does not darken where they cross.
        for (double x = (row % 2) * merlon * 0.5; x < w; x += merlon) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + brickH);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        double ww = w * 0.07, wh = (floorTop - wallTop) * 0.5, x = w * (0.2 + i * 0.3) - ww / 2,
               y = wallTop + brickH * 0.8;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + ww / 2, y + ww / 2, ww / 2, kPi, 2 * kPi);
        cairo_line_to(cr, x + ww, y + wh);
        cairo_line_to(cr, x, y + wh);
        cairo_close_path(cr);
        shadeAndOutline(cr, pal("yellow"), y, y + wh, line);
    }
    // Banners between the windows.
    for (int i = 0; i < 2; ++i) {
        double bx = w * (0.35 + i * 0.3) - w * 0.03, by = wallTop + brickH * 0.3, bw = w * 0.06,
               bh = brickH * 2.6;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + bw, by);
        cairo_line_to(cr, bx + bw, by + bh);
        // The middle of the lower edge stops at 82% of the height, which cuts the notch of a
        // swallowtail.
        cairo_line_to(cr, bx + bw / 2, by + bh * 0.82);
        cairo_line_to(cr, bx, by + bh);
        cairo_close_path(cr);
        shadeAndOutline(cr, accent, by, by + bh, line);
    }
    // Floor.
    cairo_rectangle(cr, -line, floorTop, w + 2 * line, h - floorTop + line);
    // The floor is wider and deeper than the canvas by one line, so its top edge is the outline
    // that shows.
    shadeAndOutline(cr, accent, floorTop, h, line);
    cairo_save(cr);
    setRgb(cr, lighter(accent, 0.4), 0.6);
    for (double x = w * 0.03; x < w; x += w / 16) {
        ellipsePath(cr, x, floorTop + (h - floorTop) * 0.45, w * 0.012, (h - floorTop) * 0.14);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawSign(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx) {
    Rgb board = p.color("color", "wood");
    std::string text = p.str("text");
    double line = lineFor(std::min(w, h));
    // "boardCenter" is measured up from the bottom, hence the subtraction: h = 100 with the
    // default 55 puts the centre 45 below the top.
    double boardCy = h - p.num("boardCenter", h * 0.55);
    double boardH = p.num("boardHeight", h * 0.5);
    double boardW = w - 2 * line - 2;
    double boardTop = std::max(line + 1, boardCy - boardH / 2);
    double postW = w * 0.13;
    // The post begins behind the middle of the board, which is painted over it afterwards, so the
    // joint stays hidden.
    roundedRectPath(cr, w / 2 - postW / 2, boardTop + boardH / 2, postW, h - line - (boardTop + boardH / 2),
                    postW * 0.2);
    shadeAndOutline(cr, pal("woodDark"), boardTop, h, line);
    roundedRectPath(cr, line + 1, boardTop, boardW, boardH, boardH * 0.2);
    shadeAndOutline(cr, board, boardTop, boardTop + boardH, line);
    // Grain and nails.
    cairo_save(cr);
    setRgb(cr, darker(board, 0.3), 0.25);
    cairo_set_line_width(cr, std::max(1.0, line * 0.5));
    for (int i = 1; i <= 2; ++i) {
        cairo_move_to(cr, line * 3, boardTop + boardH * i / 3.0);
        cairo_line_to(cr, w - line * 3, boardTop + boardH * i / 3.0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int d = -1; d <= 1; d += 2) {
        ellipsePath(cr, w / 2 + d * (boardW / 2 - line * 2.2), boardTop + line * 2.2, line * 0.9, line * 0.9);
        setRgb(cr, darker(board, 0.55));
        cairo_fill(cr);
    }
    if (p.flag("stars", false)) {
        for (int d = -1; d <= 1; d += 2) {
            double sx = w / 2 + d * (boardW / 2 - line), sy = boardTop + line;
            starPath(cr, sx, sy, boardH * 0.28, boardH * 0.12, 5, 0);
            shadeAndOutline(cr, palette::gold(), sy - boardH * 0.28, sy + boardH * 0.28, line * 0.8);
        }
    }
    if (!text.empty()) {
        TextStyle style;
        style.size = boardH * 0.62;
        style.top = palette::white();
        style.bottom = lighter(palette::gold(), 0.3);
        style.outline = palette::outline();
        style.outlineWidth = std::max(2.0, line * 0.8);
        // The size set above is a starting wish; drawText must get the style that fitText returns
        // for the space inside the frame. Empty text skips this and leaves the board blank.
        style = fitText(cr, ctx.font, text, style, boardW - line * 4, boardH - line * 2);
        drawText(cr, ctx.font, text, style, w / 2, boardTop + boardH / 2);
    }
}

}  // namespace artgen

namespace artgen {

// The gate that closes over the monster when a game is over: an arched wooden double door with iron
// bands and a padlock on its seam, so the end of the climb reads as a door shut, not as a hole.
void drawGate(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    using namespace paint;
    const Rgb wood = p.color("color", "wood");
    const double line = lineFor(std::min(w, h));
    const double x0 = line + 1, x1 = w - line - 1, bottom = h - line - 1;
    const double archR = (x1 - x0) / 2, top = line + 1;
    const double springY = std::min(bottom - 4 * line, top + archR * 0.55);
    auto doorPath = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, bottom);
        cairo_line_to(cr, x0, springY);
        cairo_curve_to(cr, x0, top, x1, top, x1, springY);
        cairo_line_to(cr, x1, bottom);
        cairo_close_path(cr);
    };
    doorPath();
    shadeAndOutline(cr, wood, top, bottom, line);
    // Planks, and the seam between the two leaves.
    cairo_save(cr);
    doorPath();
    cairo_clip(cr);
    setRgb(cr, darker(wood, 0.35), 0.45);
    cairo_set_line_width(cr, std::max(1.0, line * 0.6));
    for (int i = 1; i < 6; ++i) {
        const double x = x0 + (x1 - x0) * i / 6.0;
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x, bottom);
    }
    cairo_stroke(cr);
    setRgb(cr, palette::outline());
    cairo_set_line_width(cr, line);
    cairo_move_to(cr, w / 2, top);
    cairo_line_to(cr, w / 2, bottom);
    cairo_stroke(cr);
    // Two iron bands with rivets.
    const Rgb iron = pal("dark");
    for (double at : {0.45, 0.8}) {
        const double y = springY + (bottom - springY) * at - (bottom - springY) * 0.2, bh = line * 2.6;
        cairo_rectangle(cr, x0, y, x1 - x0, bh);
        shadeAndOutline(cr, iron, y, y + bh, std::max(1.0, line * 0.6));
        for (int i = 0; i < 6; ++i) {
            ellipsePath(cr, x0 + line * 2.5 + (x1 - x0 - line * 5) * i / 5.0, y + bh / 2, line * 0.55, line * 0.55);
            setRgb(cr, pal("silver"));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    // The padlock on the seam.
    padlock(cr, w / 2, springY + (bottom - springY) * 0.3, std::min(w, h) * 0.17, line, palette::gold());
}

}  // namespace artgen
