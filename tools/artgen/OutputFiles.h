// Writing generated files under the output folder.
#pragma once

#include <cairo.h>

#include <string>

namespace artgen {

/// `root` + "/" + `relative`.
std::string outputPath(const std::string& root, const std::string& relative);
/// Creates the folders above `path`.
bool ensureParentDir(const std::string& path, std::string& error);
/// Writes `surface` as a PNG at `path`, creating folders.
bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error);

}  // namespace artgen
