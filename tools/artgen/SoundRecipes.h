// Sound recipes: short effects, bell notes and looping music, all synthesised (Synth.h).
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Manifest.h"
#include "tools/artgen/RecipeParams.h"
#include "tools/artgen/Synth.h"

namespace artgen {

/// Renders one manifest sound; false with a message naming it when the recipe or a parameter is unknown.
bool renderSound(const SoundSpec& sound, synth::Samples& out, std::string& error);
std::vector<std::string> soundRecipeNames();

/// Effects (SoundEffects.cpp): each fills `out` with at most 1.5 s.
bool renderEffect(const std::string& recipe, const RecipeParams& p, synth::Samples& out);
std::vector<std::string> effectNames();

/// Music (Music.cpp): a whole number of bars whose last sample joins the first; false for an unknown style.
bool renderMusic(const RecipeParams& p, synth::Samples& out, std::string& error);

}  // namespace artgen
