// Looping music: a chord progression with bass, arpeggio, a small melody and drums, played as a few
// sections that each vary the form (an octave up, a breakdown, a key change, a counter-melody), so a track
// does not sound the same twice within one game. Everything that rings past the end of the last bar is
// folded back onto the start, so the loop joins without a gap or a click.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/SoundRecipes.h"

namespace artgen {
namespace {

using namespace synth;

struct Style {
    const char* name;
    double bpm;
    int bars;
    int root;       // MIDI note of the key's tonic
    int chords[8];  // scale degrees (0-based, major scale) of each bar's chord, repeating
    Wave lead;
    bool drums;
    bool loop;
    const char* melody;  // one character per eighth note: '0'-'9' scale steps above the tonic, '.' rest
    int sections;        // how many times the bars play, each time varied (see sectionVariation)
    bool lift;           // each section a step higher, with a rising sweep: the fever's climb
};

// How one section of a track differs from the first.
struct Variation {
    int transpose = 0;          // semitones
    int melodyOctave = 0;       // scale steps added to the melody (7 = an octave)
    bool drums = true;          // kick and snare (hats always play when the style has drums)
    bool busyHats = false;      // sixteenth hats
    bool counterMelody = false; // the melody backwards, a third above, soft
    bool sparseMelody = false;  // every other melody note only
    Wave lead = Wave::Square;
};

Variation sectionVariation(const Style& s, int section) {
    Variation v;
    v.lead = s.lead;
    if (s.lift) {
        v.transpose = 2 * section;
        v.busyHats = section > 0;
        v.counterMelody = section > 0;
        return v;
    }
    switch (section % 6) {
        case 1:  // the same tune an octave up on a softer voice
            v.melodyOctave = 7;
            v.lead = Wave::Triangle;
            v.busyHats = true;
            break;
        case 2:  // breakdown: no kick or snare, half the melody
            v.drums = false;
            v.sparseMelody = true;
            v.lead = Wave::Triangle;
            break;
        case 3:  // up a whole step with a counter-melody
            v.transpose = 2;
            v.counterMelody = true;
            v.busyHats = true;
            break;
        case 4:  // home again, high and busy
            v.melodyOctave = 7;
            v.counterMelody = true;
            break;
        case 5:  // the first section with sixteenth hats, leading back into the loop
            v.busyHats = true;
            break;
        default:
            break;
    }
    return v;
}

// Melodies read as scale steps over two octaves: 0 = tonic, 7 = the octave.
constexpr Style kStyles[] = {
    {"lobby",
     104,
     8,
     60,
     {0, 5, 3, 4, 0, 5, 3, 4},
     Wave::Triangle,
     true,
     true,
     "4.2.4.5.4...2...3.1.3.4.3...1...2.0.2.3.2...0...1.4.3.2.1.......4.2.4.5.4...7...5.6.5.4.3...4...2.1.2."
     "3.2.1.0.4.2.1.0.......",
     3,
     false},
    {"game",
     138,
     8,
     62,
     {0, 0, 5, 4, 3, 3, 4, 4},
     Wave::Square,
     true,
     true,
     "0.2.4.7.6.4.2.4.5.4.2.0.2...4...0.2.4.7.9.7.6.4.5.6.7.4.2...0...3.4.5.3.2.3.4.2.1.2.3.1.0...2...4.4.5."
     "6.7.6.5.4.2.4.5.6.7.......",
     6,
     false},
    {"fever",
     164,
     4,
     65,
     {0, 3, 4, 4, 0, 3, 4, 4},
     Wave::Square,
     true,
     true,
     "7.7.9.7.6.7.4.4.5.5.7.5.4.5.2.2.3.3.5.3.2.3.1.1.4.5.6.7.9.7.6.4.",
     3,
     true},
    {"bonus",
     150,
     8,
     67,
     {0, 4, 5, 3, 0, 4, 3, 4},
     Wave::Saw,
     true,
     true,
     "0.4.7.4.0.4.7.9.7.6.4.6.7...4...5.4.2.4.5.4.2.0.1.2.3.4.5...4...0.4.7.4.0.4.7.9.9.7.6.7.9...7...5.6.7."
     "5.4.5.6.4.2.3.4.2.0.......",
     3,
     false},
    {"clear",
     120,
     4,
     60,
     {0, 3, 4, 0, 0, 3, 4, 0},
     Wave::Square,
     false,
     false,
     "0.2.4.7...4.7...5.7.9.7.5.4.2.4.5.6.7.9.7...4...7...............",
     1,
     false},
    {"select",
     132,
     4,
     57,
     {0, 5, 3, 4, 0, 5, 3, 4},
     Wave::Triangle,
     true,
     true,
     "0.4.2.4.0.4.2.4.5.2.4.2.5.2.4.2.3.7.5.7.3.7.5.7.4.6.5.6.4.6.7.6.",
     2,
     false},
};

constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

int degreeToMidi(int root, int degree) {
    int octave = degree / 7, step = degree % 7;
    return root + 12 * octave + kMajor[step];
}

Note voice(double start, double duration, int midi, Wave wave, double amp, double lowpass, Envelope env) {
    Note n;
    n.start = start;
    n.duration = duration;
    n.freq = midiFreq(midi);
    n.wave = wave;
    n.amp = amp;
    n.lowpass = lowpass;
    n.env = env;
    return n;
}

void renderSection(const Style& s, const Variation& v, double t0, Samples& out) {
    const double beat = 60.0 / s.bpm, bar = beat * 4, eighth = beat / 2;
    const int root = s.root + v.transpose;
    for (int b = 0; b < s.bars; ++b) {
        double tb = t0 + b * bar;
        int degree = s.chords[b % 8];
        // Bass on every beat, root and fifth.
        for (int k = 0; k < 4; ++k) {
            int midi = degreeToMidi(root - 24, degree + (k % 2 == 1 ? 4 : 0));
            addNote(out, voice(tb + k * beat, beat * 0.9, midi, Wave::Triangle, 0.34, 900,
                               Envelope{0.005, 0.08, 0.6, 0.06}));
        }
        // Arpeggio of the chord in eighths, soft.
        for (int k = 0; k < 8; ++k) {
            int step = (k % 4 == 3) ? 2 : k % 4;  // 1 3 5 3
            int midi = degreeToMidi(root - 12, degree + 2 * step);
            Note n = voice(tb + k * eighth, eighth * 0.95, midi, Wave::Square, 0.07, 2200,
                           Envelope{0.004, 0.05, 0.5, 0.04});
            addNote(out, n);
        }
        // A held pad of the chord's third and fifth, fuller in a breakdown.
        for (int step = 1; step <= 2; ++step) {
            Note pad = voice(tb, bar, degreeToMidi(root - 12, degree + 2 * step), Wave::Saw,
                             v.drums ? 0.045 : 0.07, 1200, Envelope{0.12, 0.2, 0.8, 0.2});
            addNote(out, pad);
        }
        if (s.drums) {
            for (int k = 0; k < 4; ++k) {
                if (v.drums && k % 2 == 0) addKick(out, tb + k * beat, 0.5);
                if (v.drums && k % 2 == 1) addSnare(out, tb + k * beat, 0.22);
                addHat(out, tb + k * beat + eighth, 0.12);
                addHat(out, tb + k * beat, 0.07);
                if (v.busyHats) {
                    addHat(out, tb + k * beat + eighth / 2, 0.05, 0.025);
                    addHat(out, tb + k * beat + eighth * 1.5, 0.05, 0.025);
                }
            }
        }
    }
    // Melody: each digit starts a note that lasts until the next digit or rest.
    std::string melody = s.melody;
    size_t count = static_cast<size_t>(s.bars) * 8;
    int played = 0;
    for (size_t i = 0; i < count && i < melody.size(); ++i) {
        char c = melody[i];
        if (c < '0' || c > '9') continue;
        if (v.sparseMelody && played++ % 2 == 1) continue;
        size_t j = i + 1;
        while (j < count && j < melody.size() && melody[j] == '.' && j - i < 4) ++j;
        double start = t0 + i * eighth, duration = (j - i) * eighth * 0.92;
        Note n = voice(start, duration, degreeToMidi(root, c - '0' + v.melodyOctave), v.lead, 0.16, 3200,
                       Envelope{0.006, 0.1, 0.65, 0.08});
        n.vibratoDepth = 0.15;
        addNote(out, n);
        if (v.counterMelody) {
            char back = melody[std::min(count, melody.size()) - 1 - i];
            if (back >= '0' && back <= '9')
                addNote(out, voice(start, eighth * 0.9, degreeToMidi(root, back - '0' + 2), Wave::Triangle,
                                   0.07, 2600, Envelope{0.004, 0.05, 0.5, 0.04}));
        }
    }
    if (s.lift) {
        // A sweep that climbs through the section and lands on the next one.
        Noise sweep;
        sweep.start = t0;
        sweep.duration = bar * s.bars;
        sweep.amp = 0.08;
        sweep.env = Envelope{bar * s.bars * 0.8, 0.01, 1.0, 0.05};
        sweep.lowpass = 600;
        sweep.lowpassEnd = 7000;
        sweep.highpass = 300;
        sweep.seed = static_cast<unsigned>(t0 * 100) + 5;
        addNoise(out, sweep);
    }
}

void renderStyle(const Style& s, Samples& out) {
    const double bar = 60.0 / s.bpm * 4;
    const double sectionLength = bar * s.bars;
    const int sections = std::max(1, s.sections);
    for (int k = 0; k < sections; ++k) renderSection(s, sectionVariation(s, k), k * sectionLength, out);
    const double length = sectionLength * sections;
    size_t loopSamples = static_cast<size_t>(std::lround(length * kSampleRate));
    if (s.loop) {
        // Fold the tails that ring past the loop end back onto its start.
        for (size_t i = loopSamples; i < out.size(); ++i) out[i % loopSamples] += out[i];
        fitLength(out, loopSamples);
    } else {
        fitLength(out, loopSamples + kSampleRate / 2);
    }
}

}  // namespace

bool renderMusic(const RecipeParams& p, Samples& out, std::string& error) {
    std::string style = p.str("style", "lobby");
    for (const Style& s : kStyles) {
        if (style == s.name) {
            out.clear();
            renderStyle(s, out);
            normalize(out, p.num("peak", 0.7));
            return true;
        }
    }
    error = "\"style\": no music style named \"" + style + "\"";
    return false;
}

}  // namespace artgen
