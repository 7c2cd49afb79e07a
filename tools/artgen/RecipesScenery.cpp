// Full-screen scenery and the game's logo: the title and loading backdrops are painted (sky gradients,
// light, distant hills, the tower the player climbs, floating bubbles) instead of flat colour bands.
#include <cmath>
#include <string>

#include "tools/artgen/Painter.h"
#include "tools/artgen/Recipes.h"

namespace artgen {

using namespace paint;

namespace {

// A small repeatable generator, so a backdrop is the same picture at every build.
class Scatter {
  public:
    explicit Scatter(unsigned seed) : state_(seed * 2654435761u + 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xffffff) / double(0xffffff);
    }

  private:
    unsigned state_;
};

void verticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void softGlow(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A rolling hill line across the whole width, filled down to the bottom.
void hills(cairo_t* cr, double w, double h, double baseY, double amp, double waves, double phase,
           const Rgb& c, double alpha) {
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 64; ++i) {
        const double x = w * i / 64.0;
        const double y = baseY - amp * (0.6 * std::sin(x / w * waves * kPi + phase) +
                                        0.4 * std::sin(x / w * waves * 2.3 * kPi + phase * 1.7));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setRgb(cr, c, alpha);
    cairo_fill(cr);
}

// The tower of floors the player climbs: stacked rounded storeys narrowing upwards, with lit windows.
void tower(cairo_t* cr, double cx, double baseY, double topY, double width, const Rgb& wall, const Rgb& light,
           double alpha) {
    const int floors = 9;
    const double storey = (baseY - topY) / floors;
    for (int i = 0; i < floors; ++i) {
        const double wv = width * (1.0 - i * 0.055), y = baseY - storey * (i + 1);
        roundedRectPath(cr, cx - wv / 2, y, wv, storey * 0.92, storey * 0.25);
        setRgb(cr, i % 2 ? wall : lighter(wall, 0.12), alpha);
        cairo_fill(cr);
        for (int k = -1; k <= 1; ++k) {
            roundedRectPath(cr, cx + k * wv * 0.27 - storey * 0.14, y + storey * 0.28, storey * 0.28,
                            storey * 0.4, storey * 0.12);
            setRgb(cr, light, alpha * 0.9);
            cairo_fill(cr);
        }
    }
    // A flag on the top floor: the goal.
    const double fx = cx, fy = topY;
    cairo_move_to(cr, fx, fy);
    cairo_line_to(cr, fx, fy - storey * 1.3);
    setRgb(cr, darker(wall, 0.3), alpha);
    cairo_set_line_width(cr, std::max(2.0, width * 0.03));
    cairo_stroke(cr);
    cairo_move_to(cr, fx, fy - storey * 1.3);
    cairo_line_to(cr, fx + storey * 0.9, fy - storey * 1.05);
    cairo_line_to(cr, fx, fy - storey * 0.8);
    cairo_close_path(cr);
    setRgb(cr, pal("red"), alpha);
    cairo_fill(cr);
}

// A see-through soap bubble: a faint fill, a bright rim and a glint.
void floatingBubble(cairo_t* cr, double cx, double cy, double r, const Rgb& tint) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.15);
    cairo_pattern_add_color_stop_rgba(g, 0.8, tint.r, tint.g, tint.b, 0.18);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.55);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    gloss(cr, cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.16, 0.75);
}

struct Mood {
    const char* skyTop;
    const char* skyBottom;
    const char* far;
    const char* near;
    const char* ground;
    bool stars;
};

Mood moodFor(const std::string& name) {
    if (name == "dusk") return {"night", "purple", "dark", "night", "night", true};
    return {"blue", "sky", "teal", "green", "leaf", false};
}

}  // namespace

// A painted full-screen backdrop. Params: mood ("day" for the title, "dusk" for loading), seed.
void drawScenery(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext&) {
    const Mood mood = moodFor(p.str("mood", "day"));
    Scatter dice(static_cast<unsigned>(p.integer("seed", 3)));
    const Rgb skyTop = pal(mood.skyTop), skyBottom = lighter(pal(mood.skyBottom), mood.stars ? 0.1 : 0.35);
    verticalGradient(cr, 0, h * 0.8, skyTop, skyBottom);
    if (mood.stars) {
        for (int i = 0; i < 90; ++i) {
            const double x = dice.next() * w, y = dice.next() * h * 0.6, r = 0.8 + dice.next() * 1.8;
            setRgb(cr, palette::white(), 0.35 + dice.next() * 0.6);
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            cairo_fill(cr);
        }
        softGlow(cr, w * 0.78, h * 0.16, w * 0.28, pal("cream"), 0.35);
        cairo_arc(cr, w * 0.78, h * 0.16, w * 0.07, 0, 2 * kPi);
        setRgb(cr, pal("cream"));
        cairo_fill(cr);
    } else {
        softGlow(cr, w * 0.82, h * 0.1, w * 0.55, pal("cream"), 0.55);
        softGlow(cr, w * 0.82, h * 0.1, w * 0.12, palette::white(), 0.9);
        // Clouds keep to the sides, so words over the middle of the sky stay on blue.
        for (int i = 0; i < 4; ++i) {
            const double cw = w * (0.26 + dice.next() * 0.1), ch = cw * 0.42;
            const double x = i % 2 ? w - cw * 0.7 : -cw * 0.3, y = h * (0.04 + 0.12 * i);
            cloudPath(cr, x, y, cw, ch, i + 1);
            setRgb(cr, palette::white(), 0.8 - i * 0.1);
            cairo_fill(cr);
        }
    }
    const Rgb far = mix(pal(mood.far), skyBottom, 0.45), near = pal(mood.near);
    hills(cr, w, h, h * 0.7, h * 0.05, 2.2, 0.4, far, 0.85);
    tower(cr, w * 0.5, h * 0.74, h * 0.3, w * 0.34,
          mood.stars ? mix(pal("woodDark"), far, 0.5) : mix(pal("paper"), pal("wood"), 0.35),
          mood.stars ? pal("yellow") : lighter(pal("blue"), 0.35), 1.0);
    hills(cr, w, h, h * 0.8, h * 0.035, 3.1, 1.9, mix(near, far, 0.3), 1.0);
    hills(cr, w, h, h * 0.88, h * 0.025, 4.0, 0.7, pal(mood.ground), 1.0);
    // Flowers or glow-berries dotted over the nearest hill.
    for (int i = 0; i < 26; ++i) {
        const double x = dice.next() * w, y = h * (0.9 + dice.next() * 0.08),
                     r = w * (0.006 + dice.next() * 0.008);
        setRgb(cr, mood.stars ? pal("purple") : pal("lime"), 0.7);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
    }
    static const char* kTints[] = {"pink", "sky", "yellow", "lime"};
    for (int i = 0; i < 14; ++i) {
        const double r = w * (0.02 + dice.next() * 0.05);
        floatingBubble(cr, dice.next() * w, h * (0.1 + dice.next() * 0.75), r, pal(kTints[i % 4]));
    }
}

// The game's logo: "BUBBLE" over "CLIMB" in fat outlined letters on a ribbon, with bubbles around it.
// A language's sheet names its own two words ("top", "bottom"), so a Korean title reads its name too.
void drawLogo(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx) {
    const std::string upper = p.str("top", "BUBBLE"), lower = p.str("bottom", "CLIMB");
    // The ribbon behind the lower word.
    const double ry = h * 0.64, rh = h * 0.3;
    cairo_move_to(cr, w * 0.04, ry);
    cairo_curve_to(cr, w * 0.35, ry - rh * 0.3, w * 0.65, ry - rh * 0.3, w * 0.96, ry);
    cairo_line_to(cr, w * 0.96, ry + rh);
    cairo_curve_to(cr, w * 0.65, ry + rh * 0.7, w * 0.35, ry + rh * 0.7, w * 0.04, ry + rh);
    cairo_close_path(cr);
    shadeAndOutline(cr, pal("red"), ry - rh * 0.3, ry + rh, lineFor(h) * 1.2);

    TextStyle top;
    top.size = h * 0.42;
    top.top = pal("yellow");
    top.bottom = pal("orange");
    top.outlineWidth = h * 0.035;
    TextStyle bottom = top;
    bottom.size = h * 0.3;
    bottom.top = palette::white();
    bottom.bottom = pal("sky");
    top = fitText(cr, ctx.font, upper, top, w * 0.92, h * 0.5);
    bottom = fitText(cr, ctx.font, lower, bottom, w * 0.6, h * 0.3);
    drawText(cr, ctx.font, upper, top, w / 2, h * 0.3);
    drawText(cr, ctx.font, lower, bottom, w / 2, ry + rh * 0.45);
    // Bubbles rising off the corners.
    static const char* kColors[] = {"red", "blue", "yellow"};
    const double spots[][3] = {
        {0.06, 0.2, 0.06}, {0.93, 0.12, 0.05}, {0.97, 0.4, 0.035}, {0.03, 0.55, 0.035}};
    for (int i = 0; i < 4; ++i) {
        const double cx = w * spots[i][0], cy = h * spots[i][1], r = h * spots[i][2] * 1.4;
        ellipsePath(cr, cx, cy, r, r);
        sphereAndOutline(cr, pal(kColors[i % 3]), cx, cy, r, lineFor(r * 2));
        gloss(cr, cx - r * 0.3, cy - r * 0.35, r * 0.35, r * 0.2);
    }
}

}  // namespace artgen
