// A font (the game font NanumGothic Bold, or one face of the collection font that writes the other
// languages) loaded straight from its file through FreeType, so the pictures do not depend on what
// fontconfig happens to match on the build machine.
#pragma once

#include <cairo.h>

#include <string>

namespace artgen {

class GameFont {
public:
    GameFont() = default;
    ~GameFont();
    GameFont(const GameFont&) = delete;
    GameFont& operator=(const GameFont&) = delete;

    /// Loads the font file (face `faceIndex` of a collection); on failure answers false and fills `error`.
    bool load(const std::string& path, std::string& error, int faceIndex = 0);
    /// The cairo face, or null before a successful load.
    cairo_font_face_t* face() const { return face_; }

private:
    cairo_font_face_t* face_ = nullptr;
};

}  // namespace artgen
