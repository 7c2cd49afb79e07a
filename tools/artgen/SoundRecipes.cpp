#include "tools/artgen/SoundRecipes.h"

namespace artgen {

// Bell and music are added by hand because they have no row in the effect table.
std::vector<std::string> soundRecipeNames() {
    std::vector<std::string> names = effectNames();
    names.push_back("bell");
    names.push_back("music");
    return names;
}

bool renderSound(const SoundSpec& sound, synth::Samples& out, std::string& error) {
    out.clear();
    RecipeParams p(sound.params);
    if (sound.recipe == "music") {
        if (!renderMusic(p, out, error)) {
            error = sound.name + ": " + error;
            return false;
        }
        return true;
    }
    if (sound.recipe == "bell") {
        // One soft bell tone at the named pitch.
        double freq = 0;
        std::string note = p.str("note");
        if (!synth::noteFreq(note, freq)) {
            error = sound.name + ": \"note\" must be a pitch like \"C5\" (got \"" + note + "\")";
            return false;
        }
        double length = p.num("seconds", 1.2);
        // A pop note opens with a short percussive snap, so a run of pops reads as hits, not held tones.
        const double snap = p.num("snap", 0);
        synth::addBell(out, snap > 0 ? 0.012 : 0, length, freq, 0.6);
        if (snap > 0) synth::addPopSnap(out, 0, snap, freq);
        synth::normalize(out, 0.7);
        return true;
    }
    if (!renderEffect(sound.recipe, p, out)) {
        std::string known;
        for (const std::string& n : soundRecipeNames()) known += (known.empty() ? "" : ", ") + n;
        error = sound.name + ": unknown sound recipe \"" + sound.recipe + "\" (known: " + known + ")";
        return false;
    }
    synth::normalize(out, p.num("peak", 0.8));
    return true;
}

}  // namespace artgen
