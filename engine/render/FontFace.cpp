#include "engine/render/FontFace.h"

namespace eng {
namespace {
FontFace& current() {
    static FontFace face;
    return face;
}
}  // namespace

std::string fontName(const FontFace& face) {
    if (face.file.empty()) return "";
    return face.index == 0 ? face.file : face.file + "#" + std::to_string(face.index);
}

void setDefaultFontFace(const FontFace& face) {
    current() = face;
}

const FontFace& defaultFontFace() {
    return current();
}

}  // namespace eng
