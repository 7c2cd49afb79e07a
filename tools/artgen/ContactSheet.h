// A contact sheet: every generated sheet texture scaled into one labelled grid, for looking at the art
// at a glance.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

struct ContactEntry {
    std::string label;  // shown above the picture
    std::string png;    // path of the texture
};

/// Writes the grid of `entries` to `path`, each cell `cell` pixels square, on a neutral checker background.
bool writeContactSheet(const std::vector<ContactEntry>& entries, cairo_font_face_t* font, int cell,
                       const std::string& path, std::string& error);

}  // namespace artgen
