// The face that stands for the game's default font. A game in a language whose letters the default font
// lacks (Japanese, Chinese, the accented Latin letters of German or Portuguese) names another font file,
// and the face in it for a collection (a .ttc holding one face per region); every text set in the default
// font is then drawn in that face. A label can also name a face itself: "font/x.ttc#2" (fontName()). Set on
// the main thread; the backend reads it when it renders a text.
#pragma once

#include <string>

namespace eng {

struct FontFace {
    std::string file;  // a resource name ("font/x.ttc") or a path; empty: the default font itself
    int index = 0;     // the face within a collection
    bool operator==(const FontFace& o) const { return file == o.file && index == o.index; }
};

/// The font name a label gives to be drawn in `face` ("font/x.ttc#2"); empty for an empty file.
std::string fontName(const FontFace& face);

/// Replaces the default font by `face`; an empty file restores the default font.
void setDefaultFontFace(const FontFace& face);
const FontFace& defaultFontFace();

}  // namespace eng
