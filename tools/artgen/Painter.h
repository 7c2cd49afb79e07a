// Drawing helpers shared by every recipe: the house style lives here. Light comes from the upper left,
// faces get a soft vertical or radial shade of their base colour, every shape gets the palette's dark
// outline, and round things get a glossy highlight.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/artgen/Palette.h"

namespace artgen {
namespace paint {

constexpr double kPi = 3.14159265358979323846;

/// A palette colour by name (black for a name the palette does not have).
inline Rgb pal(const char* name) {
    Rgb c;
    palette::lookup(name, c);
    return c;
}

void setRgb(cairo_t* cr, const Rgb& c, double alpha = 1.0);

/// Outline thickness for a shape whose smaller side is `size` pixels.
double lineFor(double size);

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
/// A right-pointing arrow filling the box (x, y, w, h).
void arrowPath(cairo_t* cr, double x, double y, double w, double h);
void heartPath(cairo_t* cr, double cx, double cy, double size);
/// A flame (its tip up) and a water drop (its point up) filling the circle of radius `r` round (cx, cy).
void flamePath(cairo_t* cr, double cx, double cy, double r);
void dropPath(cairo_t* cr, double cx, double cy, double r);
/// A puffy cloud of overlapping round lobes inside the box.
void cloudPath(cairo_t* cr, double x, double y, double w, double h, int seed);

/// Fills the current path with a vertical shade of `base` (light at `top`, dark at `bottom`), strokes it
/// with the outline colour at `line` width, and clears the path.
void shadeAndOutline(cairo_t* cr, const Rgb& base, double top, double bottom, double line);
/// Same with a radial shade centred up-left of (cx, cy), for balls and blobs.
void sphereAndOutline(cairo_t* cr, const Rgb& base, double cx, double cy, double r, double line);
/// Fills the current path with a soft radial shade only (no outline), keeping the path.
void sphereFillPreserve(cairo_t* cr, const Rgb& base, double cx, double cy, double r);
/// A white glossy highlight ellipse.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.85);
/// A padlock in the circle of radius `r` round (cx, cy): a silver shackle over a `body`-coloured case with a
/// keyhole.
void padlock(cairo_t* cr, double cx, double cy, double r, double line, const Rgb& body);
/// A soft translucent shadow ellipse (under characters and objects).
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry);

/// An open eye: white ball, pupil looking towards (lookX, lookY) in -1..1, highlight dot.
void eye(cairo_t* cr, double cx, double cy, double r, double lookX, double lookY);
/// A closed happy eye (an arc) or, with `cross`, a dizzy X.
void closedEye(cairo_t* cr, double cx, double cy, double r, bool cross);

struct TextStyle {
    double size = 32;
    Rgb top{1, 1, 1};
    Rgb bottom{1, 1, 1};
    Rgb outline{0, 0, 0};
    double outlineWidth = 3;  // width of the outline outside the glyphs, pixels
    bool shadow = true;       // a darker copy offset downwards
};

/// How far below the glyphs the text's shadow reaches.
double shadowOffset(const TextStyle& style);

struct TextBox {
    double width = 0, height = 0;  // ink box including outline and shadow
};

/// The ink box the text would cover with `style`.
TextBox measureText(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, const TextStyle& style);
/// The style shrunk (size and outline together) until the text fits in (maxW, maxH).
TextStyle fitText(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, TextStyle style, double maxW,
                  double maxH);
struct TextMetrics {
    double xBearing = 0, yBearing = 0, width = 0, height = 0, xAdvance = 0;  // cairo text extents
    double ascent = 0, descent = 0;                                          // of the font at that size
};
TextMetrics textMetrics(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, double size);
/// Draws the text (outline, shadow, shaded fill) with its pen origin at (x, baselineY).
void drawTextAt(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, const TextStyle& style, double x,
                double baselineY);
/// Draws the text with its ink box centred on (cx, cy).
void drawText(cairo_t* cr, cairo_font_face_t* face, const std::string& utf8, const TextStyle& style, double cx,
              double cy);

}  // namespace paint
}  // namespace artgen
