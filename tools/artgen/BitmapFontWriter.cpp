/*
 * Turns a font face and a FontSpec into a texture PNG plus a JSON file describing where each
 * character sits in it. The characters are decoded to code points, measured with room for outline
 * and shadow, packed into one texture, and then drawn. Measuring comes first because the line
 * height and the texture size depend on all the glyphs together. The JSON is written last, so a
 * drawing or PNG failure leaves the JSON untouched.
 */
#include "tools/artgen/BitmapFontWriter.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/artgen/JsonAccess.h"
#include "tools/artgen/OutputFiles.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/RecipeParams.h"
#include "tools/artgen/ShelfPacker.h"

namespace artgen {
namespace {

struct Glyph {
    unsigned code = 0;
    int x0 = 0, y0 = 0, w = 0, h = 0;  // ink box relative to the pen origin on the baseline
    double advance = 0;
};

}  // namespace

// The lead byte gives the number of continuation bytes, and each of those adds six bits. For e2 82
// ac the value grows from 2 to 0x82 to 0x20ac. On failure, out keeps the code points decoded so
// far.
bool decodeUtf8(const std::string& text, std::vector<unsigned>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        // Text that ends inside a sequence is rejected before text[i + k] can run past the end: a
        // three-byte lead with two bytes left gives 2 <= 2.
        if (extra < 0 || text.size() - i <= static_cast<size_t>(extra)) return false;
        unsigned cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

// The reverse of decodeUtf8, used to hand single characters to the text functions: 0x20ac becomes
// e2 82 ac.
std::string encodeUtf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xc0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xe0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        s += static_cast<char>(0xf0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return s;
}

bool writeBitmapFont(const FontSpec& font, cairo_font_face_t* face, const std::string& outDir, std::string& error) {
    std::vector<unsigned> codes;
    if (!decodeUtf8(font.chars, codes)) {
        error = font.fnt + ": \"chars\" is not valid UTF-8";
        return false;
    }
    // Keeps the first occurrence of each character, so "ABA" yields A and B, and no glyph is
    // packed twice. The set is captured by reference because remove_if may copy the predicate.
    std::set<unsigned> seen;
    codes.erase(std::remove_if(codes.begin(), codes.end(), [&](unsigned c) { return !seen.insert(c).second; }),
                codes.end());
    RecipeParams p(font.params);
    paint::TextStyle style;
    style.size = p.num("fontSize", 36);
    style.top = p.color("color", "white");
    style.bottom = p.str("color2").empty() ? mix(style.top, palette::cream(), 0.5) : p.color("color2", "cream");
    style.outline = p.color("outline", "outline");
    // By default the outline is a ninth of the font size but at least 2, so size 36 gives 4.
    style.outlineWidth = p.num("outlineWidth", std::max(2.0, style.size / 9));
    style.shadow = p.flag("shadow", true);
    double tracking = p.num("tracking", 0);
    if (!p.error().empty()) {
        error = font.fnt + ": " + p.error();
        return false;
    }

    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* measure = cairo_create(scratch);
    double o = style.outlineWidth, sd = paint::shadowOffset(style);
    // The digit 0 sets a minimum for base and bottom, so a font holding only small marks still
    // gets a usable line height.
    paint::TextMetrics fm = paint::textMetrics(measure, face, "0", style.size);
    std::vector<Glyph> glyphs;
    int base = static_cast<int>(std::ceil(fm.ascent + o + 1));
    int bottom = static_cast<int>(std::ceil(fm.descent + o + sd + 1));
    for (unsigned code : codes) {
        paint::TextMetrics m = paint::textMetrics(measure, face, encodeUtf8(code), style.size);
        Glyph g;
        g.code = code;
        // The outline width is added once, matching the half on each side that xoffset allows for.
        g.advance = m.xAdvance + o + tracking;
        // A blank such as a space keeps a zero box but still gets its advance.
        if (m.width > 0 && m.height > 0) {
            // The box grows by the outline plus one spare pixel and is rounded outwards. With
            // bearing 2, width 20 and o 4, x0 is -3, x1 is 27 and w is 30.
            g.x0 = static_cast<int>(std::floor(m.xBearing - o - 1));
            g.y0 = static_cast<int>(std::floor(m.yBearing - o - 1));
            int x1 = static_cast<int>(std::ceil(m.xBearing + m.width + o + 1));
            int y1 = static_cast<int>(std::ceil(m.yBearing + m.height + o + sd + 1));
            g.w = x1 - g.x0;
            g.h = y1 - g.y0;
            base = std::max(base, -g.y0);
            bottom = std::max(bottom, y1);
        }
        glyphs.push_back(g);
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    int lineHeight = base + bottom;

    std::vector<PackedRect> sizes;
    for (const Glyph& g : glyphs) sizes.push_back(PackedRect{0, 0, g.w, g.h});
    int texW = 0, texH = 0;
    // The loop below pairs rects[i] with glyphs[i], so the packer's result must keep the input
    // order.
    std::vector<PackedRect> rects = ShelfPacker(2).pack(sizes, texW, texH);
    cairo_surface_t* texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texW, texH);
    cairo_t* cr = cairo_create(texture);
    Json::Value chars(Json::objectValue);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const PackedRect& r = rects[i];
        Json::Value entry(Json::objectValue);
        Json::Value rect(Json::arrayValue);
        if (g.w > 0) {
            cairo_save(cr);
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            cairo_clip(cr);
            // Subtracting the box origin puts the ink inside the packed rectangle: with r.x 10 and
            // x0 -3 the pen starts at 13.
            paint::drawTextAt(cr, face, encodeUtf8(g.code), style, r.x - g.x0, r.y - g.y0);
            cairo_restore(cr);
            rect.append(r.x);
            rect.append(r.y);
        } else {
            rect.append(0);
            rect.append(0);
        }
        rect.append(g.w);
        rect.append(g.h);
        entry["rect"] = rect;
        // The outline grows every glyph by o on both sides; half of it goes to each neighbour.
        entry["xoffset"] = g.w > 0 ? static_cast<int>(std::lround(g.x0 + o / 2)) : 0;
        // Distance from the top of the line to the box. Because base was raised to at least -y0
        // for each inked glyph, this is never negative.
        entry["yoffset"] = g.w > 0 ? base + g.y0 : 0;
        entry["xadvance"] = static_cast<int>(std::lround(g.advance));
        chars[std::to_string(g.code)] = entry;
    }
    // A cairo context keeps its first error, so one check after the loop covers all the drawing.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    bool ok = status == CAIRO_STATUS_SUCCESS;
    if (!ok) error = font.fnt + ": " + cairo_status_to_string(status);
    if (ok) ok = writePng(texture, outputPath(outDir, font.texture), error);
    cairo_surface_destroy(texture);
    if (!ok) return false;

    Json::Value doc(Json::objectValue);
    doc["texture"] = font.texture;
    doc["lineHeight"] = lineHeight;
    doc["base"] = base;
    doc["size"] = style.size;
    doc["chars"] = chars;
    std::string path = outputPath(outDir, font.fnt);
    if (!ensureParentDir(path, error)) return false;
    if (!writeJsonFile(path, doc)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace artgen
