/*
 * Reads typed values from one manifest entry through the JSON helpers, and resolves colour names
 * through the palette. A bad colour does not stop the recipe: the first message is stored and
 * drawing goes on, so the result counts only once error() has been checked after drawing.
 */
#include "tools/artgen/RecipeParams.h"

#include "tools/artgen/JsonAccess.h"

namespace artgen {

std::string RecipeParams::str(const char* key, const std::string& fallback) const {
    return jsonString(entry_, key, fallback);
}

double RecipeParams::num(const char* key, double fallback) const { return jsonNumber(entry_, key, fallback); }

int RecipeParams::integer(const char* key, int fallback) const { return jsonInt(entry_, key, fallback); }

bool RecipeParams::flag(const char* key, bool fallback) const { return jsonBool(entry_, key, fallback); }

Rgb RecipeParams::color(const char* key, const char* fallback) const {
    Rgb c;
    std::string name = str(key, fallback);
    if (palette::lookup(name, c)) return c;
    // Keeping only the first message preserves the earliest cause; error_ is mutable so this const
    // reader can record it.
    if (error_.empty()) error_ = std::string("\"") + key + "\": no palette colour named \"" + name + "\"";
    palette::lookup(fallback, c);
    return c;
}

// Unlike color, this records no error: "S" finds "gradeS", while "X" or an empty grade quietly
// takes the "gradeC" colour.
Rgb RecipeParams::gradeColor(const std::string& grade) const {
    Rgb c;
    std::string name = "grade" + grade;
    if (!palette::lookup(name, c)) palette::lookup("gradeC", c);
    return c;
}

}  // namespace artgen
