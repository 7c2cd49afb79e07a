// Draws a sheet's pictures, packs them into one texture and writes the texture PNG and its JSON plist
// (DESIGN section 4 format); also writes loose PNG files.
#pragma once

#include <string>

#include "tools/artgen/Manifest.h"
#include "tools/artgen/Recipes.h"

namespace artgen {

/// Padding in pixels around every packed frame, so filtering never bleeds a neighbour in.
constexpr int kSheetPadding = 2;

/// Writes <out>/<sheet.texture>, <out>/<sheet.plist> and the loose copies of frames marked "loose".
bool writeSheet(const SheetSpec& sheet, const RecipeContext& ctx, const std::string& outDir, std::string& error);
/// Writes one loose picture at <out>/<file.name>.
bool writeLooseFile(const FrameSpec& file, const RecipeContext& ctx, const std::string& outDir, std::string& error);

}  // namespace artgen
