#include "tools/artgen/GameFont.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace artgen {
namespace {

cairo_user_data_key_t kFaceKey;

FT_Library library() {
    // One library for the life of the tool: cairo may release its faces (and so call FT_Done_Face)
    // after our own objects are gone, so the library is never shut down early.
    static FT_Library lib = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    return lib;
}

void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

GameFont::~GameFont() {
    if (face_) cairo_font_face_destroy(face_);
}

bool GameFont::load(const std::string& path, std::string& error, int faceIndex) {
    FT_Library lib = library();
    if (!lib) {
        error = "FreeType could not start";
        return false;
    }
    FT_Face ft = nullptr;
    if (FT_New_Face(lib, path.c_str(), faceIndex, &ft) != 0) {
        error = "cannot load face " + std::to_string(faceIndex) + " of the font " + path;
        return false;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    if (cairo_font_face_set_user_data(face, &kFaceKey, ft, doneFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ft);
        error = "cannot attach the font " + path;
        return false;
    }
    if (face_) cairo_font_face_destroy(face_);
    face_ = face;
    return true;
}

}  // namespace artgen
