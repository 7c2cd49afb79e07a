#include "engine/render/FontFace.h"

namespace eng {
namespace {
FontFace& current() {
    static FontFace face;
    return face;
}
}  // namespace

void setDefaultFontFace(const FontFace& face) {
    current() = face;
}

const FontFace& defaultFontFace() {
    return current();
}

}  // namespace eng
