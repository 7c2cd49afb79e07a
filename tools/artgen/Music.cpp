// Looping music: a chord progression with bass, arpeggio, a small melody and drums. Everything that rings
// past the end of the last bar is folded back onto the start, so the loop joins without a gap or a click.
#include <cmath>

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
};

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
     "3.2.1.0.4.2.1.0......."},
    {"game",
     138,
     8,
     62,
     {0, 0, 5, 4, 3, 3, 4, 4},
     Wave::Square,
     true,
     true,
     "0.2.4.7.6.4.2.4.5.4.2.0.2...4...0.2.4.7.9.7.6.4.5.6.7.4.2...0...3.4.5.3.2.3.4.2.1.2.3.1.0...2...4.4.5."
     "6.7.6.5.4.2.4.5.6.7......."},
    {"fever",
     164,
     4,
     65,
     {0, 3, 4, 4, 0, 3, 4, 4},
     Wave::Square,
     true,
     true,
     "7.7.9.7.6.7.4.4.5.5.7.5.4.5.2.2.3.3.5.3.2.3.1.1.4.5.6.7.9.7.6.4."},
    {"bonus",
     150,
     8,
     67,
     {0, 4, 5, 3, 0, 4, 3, 4},
     Wave::Saw,
     true,
     true,
     "0.4.7.4.0.4.7.9.7.6.4.6.7...4...5.4.2.4.5.4.2.0.1.2.3.4.5...4...0.4.7.4.0.4.7.9.9.7.6.7.9...7...5.6.7."
     "5.4.5.6.4.2.3.4.2.0......."},
    {"clear",
     120,
     4,
     60,
     {0, 3, 4, 0, 0, 3, 4, 0},
     Wave::Square,
     false,
     false,
     "0.2.4.7...4.7...5.7.9.7.5.4.2.4.5.6.7.9.7...4...7..............."},
    {"select",
     132,
     4,
     57,
     {0, 5, 3, 4, 0, 5, 3, 4},
     Wave::Triangle,
     true,
     true,
     "0.4.2.4.0.4.2.4.5.2.4.2.5.2.4.2.3.7.5.7.3.7.5.7.4.6.5.6.4.6.7.6."},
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

void renderStyle(const Style& s, Samples& out) {
    const double beat = 60.0 / s.bpm, bar = beat * 4, eighth = beat / 2;
    const double length = bar * s.bars;
    for (int b = 0; b < s.bars; ++b) {
        double t0 = b * bar;
        int degree = s.chords[b % 8];
        // Bass on every beat, root and fifth.
        for (int k = 0; k < 4; ++k) {
            int midi = degreeToMidi(s.root - 24, degree + (k % 2 == 1 ? 4 : 0));
            addNote(out, voice(t0 + k * beat, beat * 0.9, midi, Wave::Triangle, 0.34, 900,
                               Envelope{0.005, 0.08, 0.6, 0.06}));
        }
        // Arpeggio of the chord in eighths, soft.
        for (int k = 0; k < 8; ++k) {
            int step = (k % 4 == 3) ? 2 : k % 4;  // 1 3 5 3
            int midi = degreeToMidi(s.root - 12, degree + 2 * step);
            Note n = voice(t0 + k * eighth, eighth * 0.95, midi, Wave::Square, 0.07, 2200,
                           Envelope{0.004, 0.05, 0.5, 0.04});
            addNote(out, n);
        }
        // A held pad of the chord's third and fifth.
        for (int step = 1; step <= 2; ++step) {
            Note pad = voice(t0, bar, degreeToMidi(s.root - 12, degree + 2 * step), Wave::Saw, 0.045, 1200,
                             Envelope{0.12, 0.2, 0.8, 0.2});
            addNote(out, pad);
        }
        if (s.drums) {
            for (int k = 0; k < 4; ++k) {
                if (k % 2 == 0) addKick(out, t0 + k * beat, 0.5);
                if (k % 2 == 1) addSnare(out, t0 + k * beat, 0.22);
                addHat(out, t0 + k * beat + eighth, 0.12);
                addHat(out, t0 + k * beat, 0.07);
            }
        }
    }
    // Melody: each digit starts a note that lasts until the next digit or rest.
    std::string melody = s.melody;
    size_t count = static_cast<size_t>(s.bars) * 8;
    for (size_t i = 0; i < count && i < melody.size(); ++i) {
        char c = melody[i];
        if (c < '0' || c > '9') continue;
        size_t j = i + 1;
        while (j < count && j < melody.size() && melody[j] == '.' && j - i < 4) ++j;
        double start = i * eighth, duration = (j - i) * eighth * 0.92;
        Note n = voice(start, duration, degreeToMidi(s.root, c - '0'), s.lead, 0.16, 3200,
                       Envelope{0.006, 0.1, 0.65, 0.08});
        n.vibratoDepth = 0.15;
        addNote(out, n);
    }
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
