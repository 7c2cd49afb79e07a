// Tiny synthesiser for the generated sounds: enveloped oscillators, noise bursts, bells and drums mixed
// into a mono float buffer at 44100 Hz. Every voice's envelope starts and ends at zero, so nothing clicks.
#pragma once

#include <string>
#include <vector>

namespace artgen {
namespace synth {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

/// Times in seconds. The level rises over `attack`, falls to `sustain` over `decay`, and ramps to zero over
/// the last `release` of the note (attack and release shrink to fit short notes).
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.05;
};

struct Note {
    double start = 0;
    double duration = 0.2;
    double freq = 440;
    double freqEnd = 0;  // when set, the pitch glides exponentially from freq to freqEnd
    Wave wave = Wave::Sine;
    double amp = 0.5;
    Envelope env;
    double vibratoDepth = 0;  // semitones
    double vibratoRate = 5.5;
    double lowpass = 0;  // cutoff in Hz; 0 keeps the raw wave
    double decayRate = 0;  // extra exponential fade per second (plucks)
};

struct Noise {
    double start = 0;
    double duration = 0.1;
    double amp = 0.3;
    Envelope env;
    double lowpass = 8000;     // cutoff at the start, Hz
    double lowpassEnd = 0;     // when set, the cutoff glides there
    double highpass = 0;       // Hz; 0 keeps the lows
    unsigned seed = 1;
};

double midiFreq(double midi);
/// "C5", "F#4", "Bb3" -> frequency (A4 = 440 Hz). False for anything else.
bool noteFreq(const std::string& name, double& freq);

/// Mixes into `out`, which grows to fit the voice.
void addNote(Samples& out, const Note& note);
void addNoise(Samples& out, const Noise& noise);
/// A soft bell: a sine fundamental with a few decaying partials.
void addBell(Samples& out, double start, double duration, double freq, double amp);
void addKick(Samples& out, double start, double amp);
void addSnare(Samples& out, double start, double amp);
void addHat(Samples& out, double start, double amp, double length = 0.04);
/// The snap of a popping bubble: a bright noise click over a quick downward blip an octave above `freq`.
void addPopSnap(Samples& out, double start, double amp, double freq);

/// Pads with silence or cuts to exactly `count` samples.
void fitLength(Samples& out, size_t count);
/// Scales so the loudest sample is `peak`.
void normalize(Samples& out, double peak);

}  // namespace synth
}  // namespace artgen
