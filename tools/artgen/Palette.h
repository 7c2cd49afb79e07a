// The game's one palette. Every recipe takes its colours from here (by name in the manifest, or through
// the named roles below), so all generated art shares the same hues, light and outline.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1
};

Rgb mix(const Rgb& a, const Rgb& b, double t);
/// Towards white by t (0..1).
Rgb lighter(const Rgb& c, double t);
/// Towards the outline colour by t (0..1): shadows keep the palette's warm dark instead of grey.
Rgb darker(const Rgb& c, double t);

namespace palette {

/// A palette entry by name ("yellow", "outline", "gradeS", ...) or a "#rrggbb" literal. False when unknown.
bool lookup(const std::string& name, Rgb& out);
/// Every palette name, for error messages and the docs.
std::vector<std::string> names();

// Roles used by the recipes directly.
Rgb outline();   // the dark line around every shape
Rgb ink();       // dark text
Rgb white();
Rgb cream();     // panel face
Rgb wood();      // panel border, signs
Rgb shadow();    // translucent drop shadows use this with alpha
Rgb gold();

}  // namespace palette
}  // namespace artgen
