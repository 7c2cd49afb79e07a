/*
 * Lays the entries out row by row in a near-square grid on one cairo image and saves it through
 * writePng. Each cell gets its checker and label first, then the PNG read back from disk, so the
 * textures must already be written when this runs. A picture that cannot be read leaves just its
 * checker and label; the result reflects only whether the sheet itself was saved.
 */
#include "tools/artgen/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/OutputFiles.h"
#include "tools/artgen/Painter.h"

namespace artgen {

bool writeContactSheet(const std::vector<ContactEntry>& entries, cairo_font_face_t* font, int cell,
                       const std::string& path, std::string& error) {
    // 10 entries give ceil(3.16) = 4 columns and 3 rows; 50 stay at 6 columns and take 9 rows. The
    // lower bound of 1 keeps the divisions valid for an empty list.
    const int columns = std::max(1, std::min(6, static_cast<int>(std::ceil(std::sqrt(entries.size())))));
    const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
    const int label = 22, gap = 8;
    const int width = columns * (cell + gap) + gap, height = std::max(1, rows * (cell + label + gap) + gap);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.14, 0.2);
    cairo_paint(cr);
    for (size_t i = 0; i < entries.size(); ++i) {
        double x = gap + static_cast<double>(i % columns) * (cell + gap);
        double y = gap + static_cast<double>(i / columns) * (cell + label + gap);
        // A checker behind each texture shows where it is transparent.
        for (int cy = 0; cy < cell; cy += 16)
            for (int cx = 0; cx < cell; cx += 16) {
                bool light = ((cx + cy) / 16) % 2 == 0;
                cairo_set_source_rgb(cr, light ? 0.55 : 0.45, light ? 0.55 : 0.45, light ? 0.58 : 0.48);
                // Edge tiles are cut to what is left of the cell: a cell of 100 ends in a 4 pixel
                // tile.
                cairo_rectangle(cr, x + cx, y + label + cy, std::min(16, cell - cx), std::min(16, cell - cy));
                cairo_fill(cr);
            }
        paint::TextStyle style;
        style.size = 15;
        style.outlineWidth = 2;
        style.shadow = false;
        style = paint::fitText(cr, font, entries[i].label, style, cell, label);
        paint::drawText(cr, font, entries[i].label, style, x + cell / 2.0, y + label / 2.0);
        cairo_surface_t* picture = cairo_image_surface_create_from_png(entries[i].png.c_str());
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
            // Shrinks but never enlarges: in a cell of 128, a 256x64 texture gets k = 0.5 and a
            // 32x32 icon keeps k = 1.
            double k = std::min(1.0, std::min(cell / pw, cell / ph));
            cairo_save(cr);
            cairo_translate(cr, x + (cell - pw * k) / 2, y + label + (cell - ph * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(picture);
    }
    cairo_destroy(cr);
    bool ok = writePng(sheet, path, error);
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace artgen
