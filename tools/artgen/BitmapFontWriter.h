// Renders a bitmap font page from the game font and writes its JSON .fnt file:
//   {"texture": "font/x.png", "lineHeight": 40, "base": 32,
//    "chars": {"48": {"rect": [x, y, w, h], "xoffset": 0, "yoffset": 0, "xadvance": 24}}}
// Keys are code points in decimal; rects are texture pixels; yoffset runs from the line top to the glyph top.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/artgen/Manifest.h"

namespace artgen {

/// Decodes UTF-8 into code points; answers false on a malformed sequence.
bool decodeUtf8(const std::string& text, std::vector<unsigned>& out);
std::string encodeUtf8(unsigned codePoint);

/// Writes <out>/<font.texture> and <out>/<font.fnt>.
bool writeBitmapFont(const FontSpec& font, cairo_font_face_t* face, const std::string& outDir, std::string& error);

}  // namespace artgen
