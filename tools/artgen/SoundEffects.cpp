// Short effects. Pitches sit on the C major scale the note sounds use, so effects and notes agree.
#include <algorithm>
#include <cmath>

#include "tools/artgen/SoundRecipes.h"

namespace artgen {
namespace {

using namespace synth;

// Sets up a note of steady pitch. Low-pass, vibrato and decayRate keep their defaults, so callers
// change those on the result before adding it.
Note tone(double start, double duration, double freq, Wave wave, double amp, Envelope env = {}) {
    Note n;
    n.start = start;
    n.duration = duration;
    n.freq = freq;
    n.wave = wave;
    n.amp = amp;
    n.env = env;
    return n;
}

// A freqEnd above zero is what switches on the pitch glide in addNote.
Note glide(double start, double duration, double from, double to, Wave wave, double amp, Envelope env = {}) {
    Note n = tone(start, duration, from, wave, amp, env);
    n.freqEnd = to;
    return n;
}

Noise noise(double start, double duration, double amp, double lowpass, double highpass, Envelope env = {}) {
    Noise n;
    n.start = start;
    n.duration = duration;
    n.amp = amp;
    n.lowpass = lowpass;
    n.highpass = highpass;
    n.env = env;
    // The seed depends only on the timing, so a rebuild repeats the same noise while bursts at
    // other times differ. Start 0 with duration 0.25 gives 25011.
    n.seed = static_cast<unsigned>(start * 1000 + duration * 100000) + 11;
    return n;
}

// Shortens the calls below; m(81) is 880 Hz, one octave above A4 at 69.
double m(int midi) { return midiFreq(midi); }

// The pitch falls from 1400 to 330 Hz while the noise darkens, its cutoff closing from 4500 to 700
// Hz.
void shot(Samples& o) {
    Note pew = glide(0, 0.28, 1400, 330, Wave::Square, 0.35, {0.003, 0.08, 0.5, 0.12});
    pew.lowpass = 2600;
    addNote(o, pew);
    Noise whoosh = noise(0, 0.24, 0.3, 4500, 300, {0.01, 0.05, 0.6, 0.15});
    whoosh.lowpassEnd = 700;
    addNoise(o, whoosh);
}

// The noise lasts only the first 35 ms, giving the rising sine a sharp front.
void pop(Samples& o) {
    addNote(o, glide(0, 0.09, 480, 1400, Wave::Sine, 0.7, {0.002, 0.04, 0.4, 0.04}));
    addNoise(o, noise(0, 0.035, 0.2, 9000, 2500, {0.001, 0.01, 0.5, 0.02}));
}

// A soft plastic tick: short, dry and quieter than any game sound, so menus never shout.
void button(Samples& o) {
    Note tick = glide(0, 0.045, 1900, 1100, Wave::Triangle, 0.5, {0.001, 0.012, 0.3, 0.025});
    addNote(o, tick);
    addNoise(o, noise(0, 0.02, 0.18, 7000, 1800, {0.0005, 0.005, 0.3, 0.01}));
    addNote(o, tone(0.012, 0.06, m(79), Wave::Sine, 0.25, {0.002, 0.02, 0.4, 0.03}));  // G5
}

// The bell enters at 0.07 s, halfway through the glide, and rings on until 0.52 s.
void popup(Samples& o) {
    addNote(o, glide(0, 0.14, 380, 900, Wave::Sine, 0.6, {0.003, 0.05, 0.6, 0.06}));
    addBell(o, 0.07, 0.45, m(88), 0.3);  // E6
}

// Pitch drops here instead of rising, and a high-pass of 0 leaves the low end of the noise in.
void land(Samples& o) {
    addNote(o, glide(0, 0.18, 220, 90, Wave::Sine, 0.8, {0.002, 0.05, 0.5, 0.1}));
    addNoise(o, noise(0, 0.06, 0.25, 700, 0, {0.001, 0.02, 0.5, 0.03}));
}

void bounce(Samples& o) {
    Note boing = glide(0, 0.35, 180, 520, Wave::Triangle, 0.6, {0.003, 0.1, 0.6, 0.15});
    // The wobble is 1.5 semitones each way at 18 Hz, and addNote brings it in over the first 0.15
    // s.
    boing.vibratoDepth = 1.5;
    boing.vibratoRate = 18;
    addNote(o, boing);
}

void coin(Samples& o) {
    Note a = tone(0, 0.08, m(83), Wave::Square, 0.3, {0.002, 0.02, 0.8, 0.01});  // B5
    a.lowpass = 5000;
    addNote(o, a);
    // Starts 5 ms before the first note ends at 0.08 s, so there is no gap between the two.
    Note b = tone(0.075, 0.42, m(88), Wave::Square, 0.3, {0.002, 0.05, 0.7, 0.1});  // E6
    b.lowpass = 5000;
    // Adds a pluck-like fade: after 0.42 s the level is down to about 0.12 of what the envelope
    // gives.
    b.decayRate = 5;
    addNote(o, b);
}

void choose(Samples& o) {
    addBell(o, 0, 0.6, m(79), 0.5);     // G5
    addBell(o, 0.12, 0.68, m(84), 0.5);  // C6
}

void rareChoose(Samples& o) {
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    // Each bell starts 0.1 s later and is 0.05 s shorter, so the last one runs from 0.3 to 1.15 s.
    for (int i = 0; i < 4; ++i) addBell(o, i * 0.1, 1.0 - i * 0.05, m(notes[i]), 0.45);
    // A fixed starting value makes the scattered bells below the same on every run.
    unsigned s = 12345;
    for (int i = 0; i < 10; ++i) {
        s = s * 1103515245u + 12345u;
        // Starts fall between 0.2 and 1.099 s, so with a length of 0.25 s the last possible end is
        // 1.349 s, inside the 1.5 s limit for effects.
        double t = 0.2 + (s >> 16) % 900 / 1000.0;
        double f = 2000 + (s >> 8) % 2200;
        addBell(o, t, 0.25, f, 0.1);
    }
    addNote(o, glide(0, 0.5, m(72), m(84), Wave::Triangle, 0.15, {0.01, 0.1, 0.6, 0.2}));
}

// The cutoff opens from 900 to 4000 Hz, so the noise brightens. The release of 0.2 s is cut to
// 0.18 s, half the duration.
void page(Samples& o) {
    Noise swish = noise(0, 0.36, 0.5, 900, 400, {0.09, 0.05, 0.8, 0.2});
    swish.lowpassEnd = 4000;
    addNoise(o, swish);
}

void cookie(Samples& o) {
    // Bursts of 70 ms every 120 ms leave 50 ms of silence between them; the closing glide at 0.36
    // s keeps the same beat.
    for (int i = 0; i < 3; ++i) addNoise(o, noise(i * 0.12, 0.07, 0.5, 2600, 300, {0.002, 0.02, 0.5, 0.04}));
    addNote(o, glide(0.36, 0.14, 320, 240, Wave::Triangle, 0.5, {0.01, 0.04, 0.6, 0.06}));
}

void creature(Samples& o) {
    Note rise = glide(0, 0.38, 300, 1200, Wave::Square, 0.3, {0.01, 0.1, 0.7, 0.1});
    rise.lowpass = 3000;
    addNote(o, rise);
    // The first bell enters before the rise ends at 0.38 s, which joins the two parts.
    addBell(o, 0.3, 0.5, m(91), 0.35);  // G6
    addBell(o, 0.4, 0.5, m(96), 0.3);   // C7
}

void fever(Samples& o) {
    const int arp[] = {72, 76, 79, 84, 88, 91, 96};
    // Notes last 0.26 s but start 0.07 s apart, so up to four sound together. The chord at 0.52 s
    // overlaps the last note, which ends at 0.68 s.
    for (int i = 0; i < 7; ++i) {
        Note n = tone(i * 0.07, 0.26, m(arp[i]), Wave::Square, 0.25, {0.003, 0.05, 0.6, 0.1});
        n.lowpass = 4500;
        addNote(o, n);
    }
    for (int note : {84, 88, 91}) addBell(o, 0.52, 0.8, m(note), 0.3);
}

// Two equal beeps at 0 and 0.5 s lead to a longer, higher one at 1.0 s, so the beat stays at half
// a second.
void countdown(Samples& o) {
    for (int i = 0; i < 2; ++i) {
        Note beep = tone(i * 0.5, 0.13, m(81), Wave::Square, 0.35, {0.003, 0.02, 0.8, 0.04});  // A5
        beep.lowpass = 4000;
        addNote(o, beep);
    }
    Note last = tone(1.0, 0.3, m(86), Wave::Square, 0.35, {0.003, 0.05, 0.7, 0.12});  // D6
    last.lowpass = 4000;
    addNote(o, last);
}

void start(Samples& o) {
    for (int i = 0; i < 3; ++i) {
        Note beep = tone(i * 0.35, 0.12, m(76), Wave::Square, 0.3, {0.003, 0.02, 0.8, 0.04});  // E5
        beep.lowpass = 4000;
        addNote(o, beep);
    }
    for (int note : {84, 88, 91}) {
        // Three notes share one start to form a chord. Their levels add up, so each has a lower
        // amplitude than a single beep.
        Note go = tone(1.02, 0.46, m(note), Wave::Square, 0.2, {0.005, 0.08, 0.7, 0.2});
        go.lowpass = 5000;
        go.vibratoDepth = 0.3;
        addNote(o, go);
    }
}

void roulette(Samples& o) {
    double t = 0, gap = 0.16;
    while (t < 1.42) {
        addNote(o, tone(t, 0.025, 1760, Wave::Sine, 0.5, {0.001, 0.005, 0.6, 0.012}));
        addNoise(o, noise(t, 0.015, 0.15, 8000, 3000, {0.001, 0.004, 0.5, 0.008}));
        t += gap;
        // The lower bound is needed for the loop to end. Shrinking by 12% alone, the gaps would
        // add up to at most 0.16 / 0.12, about 1.33 s, and t would never reach 1.42.
        gap = std::max(0.055, gap * 0.88);
    }
    Note whir = glide(0, 1.48, 200, 520, Wave::Triangle, 0.12, {0.1, 0.1, 0.9, 0.2});
    whir.vibratoDepth = 0.6;
    whir.vibratoRate = 12;
    addNote(o, whir);
}

void timeOver(Samples& o) {
    const int notes[] = {79, 76, 72};  // G5 E5 C5
    const double lengths[] = {0.2, 0.2, 0.6};
    for (int i = 0; i < 3; ++i) {
        // Starts are 0.22 s apart, so the first two notes leave 20 ms gaps. The third runs from
        // 0.44 to 1.04 s, the same span as the buzz below.
        Note n = tone(i * 0.22, lengths[i], m(notes[i]), Wave::Square, 0.3, {0.004, 0.05, 0.7, 0.1});
        n.lowpass = 3500;
        addNote(o, n);
    }
    Note buzz = tone(0.44, 0.6, 110, Wave::Saw, 0.16, {0.01, 0.1, 0.7, 0.25});
    buzz.lowpass = 900;
    addNote(o, buzz);
}

void lastShot(Samples& o) {
    for (int i = 0; i < 3; ++i) {
        // Each round is two 0.12 s notes back to back. Three rounds end at 0.72 s, exactly where
        // the final glide begins.
        Note a = tone(i * 0.24, 0.12, m(81), Wave::Square, 0.28, {0.003, 0.02, 0.8, 0.03});
        Note b = tone(i * 0.24 + 0.12, 0.12, m(88), Wave::Square, 0.28, {0.003, 0.02, 0.8, 0.03});
        a.lowpass = b.lowpass = 4500;
        addNote(o, a);
        addNote(o, b);
    }
    addNote(o, glide(0.72, 0.3, m(88), m(100), Wave::Sine, 0.3, {0.005, 0.05, 0.7, 0.12}));
}

// Both bells start while the short upward glide is still sounding, so the three parts blend into
// one hit.
void feverBall(Samples& o) {
    addNote(o, glide(0, 0.07, 700, 1800, Wave::Sine, 0.6, {0.002, 0.03, 0.5, 0.03}));
    addBell(o, 0.02, 0.32, m(96), 0.35);   // C7
    addBell(o, 0.06, 0.3, m(100), 0.25);   // E7
}

// A short brass-like flourish for a reward: a rising C major arpeggio landing on a held chord, bells on
// top and a soft cymbal swell.
void fanfare(Samples& o) {
    const int rise[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) {
        Note n = tone(i * 0.09, 0.12, m(rise[i]), Wave::Saw, 0.22, {0.004, 0.04, 0.7, 0.04});
        n.lowpass = 3200;
        addNote(o, n);
    }
    for (int note : {72, 76, 79, 84}) {
        Note n = tone(0.27, 0.75, m(note), Wave::Saw, 0.16, {0.01, 0.12, 0.7, 0.3});
        n.lowpass = 3600;
        n.vibratoDepth = 0.12;
        addNote(o, n);
    }
    for (int note : {96, 100, 103}) addBell(o, 0.27, 0.9, m(note), 0.16);  // C7 E7 G7
    Noise swell = noise(0.2, 0.8, 0.12, 9000, 4000, {0.08, 0.1, 0.6, 0.5});
    addNoise(o, swell);
}

// The fever's climbing chime: a bright pluck a step higher for each group popped in one fever, so the
// fever's run of pops rises like a scale. The step comes from the manifest ("step": 0-7).
void feverStep(Samples& o, int step) {
    const int scale[] = {84, 86, 88, 91, 93, 96, 98, 100};  // C6 D6 E6 G6 A6 C7 D7 E7
    const int note = scale[std::max(0, std::min(step, 7))];
    Note pluck = tone(0, 0.22, m(note), Wave::Triangle, 0.45, {0.002, 0.03, 0.5, 0.1});
    pluck.decayRate = 9;
    addNote(o, pluck);
    addBell(o, 0.01, 0.3, m(note + 12), 0.18);
}

struct Effect {
    const char* name;
    void (*render)(Samples&);
};

constexpr Effect kEffects[] = {
    {"shot", shot},         {"pop", pop},           {"popup", popup},           {"land", land},
    {"bounce", bounce},     {"coin", coin},         {"choose", choose},         {"rareChoose", rareChoose},
    {"page", page},         {"cookie", cookie},     {"creature", creature},     {"fever", fever},
    {"countdown", countdown}, {"start", start},     {"roulette", roulette},     {"timeOver", timeOver},
    {"lastShot", lastShot}, {"feverBall", feverBall},
    {"button", button},     {"fanfare", fanfare},
};

}  // namespace

bool renderEffect(const std::string& recipe, const RecipeParams& p, Samples& out) {
    if (recipe == "feverStep") {
        feverStep(out, p.integer("step", 0));
        return true;
    }
    for (const Effect& e : kEffects) {
        if (recipe == e.name) {
            e.render(out);
            return true;
        }
    }
    return false;
}

std::vector<std::string> effectNames() {
    std::vector<std::string> names;
    for (const Effect& e : kEffects) names.push_back(e.name);
    names.push_back("feverStep");
    return names;
}

}  // namespace artgen
