#include "tools/artgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds to the nearest sample, so 0.5 s is 11025, and turns negative times into 0.
size_t toSample(double seconds) { return static_cast<size_t>(std::max(0L, std::lround(seconds * kSampleRate))); }

// Only ever grows the buffer, so a short voice added later cannot cut off a longer one.
void ensure(Samples& out, size_t end) {
    if (out.size() < end) out.resize(end, 0.0f);
}

// Envelope level at time t of a voice lasting d seconds.
double level(const Envelope& e, double t, double d) {
    // The caps keep attack and release from overlapping in short voices. A 0.07 s burst asking for
    // a 0.04 s release gets 0.035 s.
    double attack = std::min(e.attack, d * 0.3), release = std::min(e.release, d * 0.5);
    double v;
    // The attack is half a cosine wave, flat at both ends. A zero attack or decay skips its
    // branch, and with it the division by zero.
    if (t < attack)
        v = 0.5 - 0.5 * std::cos(kPi * t / attack);
    else if (t < attack + e.decay)
        v = 1.0 + (e.sustain - 1.0) * (t - attack) / e.decay;
    else
        v = e.sustain;
    // The release multiplies the current level, so a voice still in its decay fades from where it
    // is without a jump.
    double left = d - t;
    if (left < release) v *= std::max(0.0, left / release);
    return v;
}

// PolyBLEP keeps square and saw edges from aliasing too badly at this low rate.
double polyBlep(double t, double dt) {
    // Both arguments are fractions of a cycle. Only the samples within one step of the wrap are
    // corrected, from -1 just after it towards +1 just before it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects phase in 0 to 1, with dt as the cycles advanced per sample.
double oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += polyBlep(phase, dt);
            // The square also falls at half a cycle, so the phase is shifted by 0.5 to bring that
            // edge to the wrap, and the sign is reversed.
            v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return v * 0.7;
        }
        case Wave::Saw:
            return (2.0 * phase - 1.0 - polyBlep(phase, dt)) * 0.7;
    }
    return 0.0;
}

// Turns a cutoff in Hz into the share of the remaining distance the filter covers per sample,
// about 0.52 at 2600 Hz. Cutoffs above 9922.5 Hz are treated as that value.
double onePole(double cutoff) { return 1.0 - std::exp(-2.0 * kPi * std::min(cutoff, kSampleRate * 0.45) / kSampleRate); }

}  // namespace

double midiFreq(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

bool noteFreq(const std::string& name, double& freq) {
    // Semitones above C, indexed from A, because octave numbers change at C. "C5" becomes 12 * 6 +
    // 0 = 72, and "Bb3" becomes 12 * 4 + 10 = 58.
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
    int semi = kSemis[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    // Exactly one digit from 0 to 8 must remain, so "C", "C#" and "C10" fail. The length test
    // comes first and guards the reads after it; freq is set only on success.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
    int octave = name[i] - '0';
    freq = midiFreq(12 * (octave + 1) + semi);
    return true;
}

void addNote(Samples& out, const Note& n) {
    size_t begin = toSample(n.start), count = toSample(n.duration);
    ensure(out, begin + count);
    // A factor of 1.0 makes the filter pass each sample through unchanged.
    double phase = 0, filtered = 0, a = n.lowpass > 0 ? onePole(n.lowpass) : 1.0;
    // Working with the logarithm gives equal musical steps in equal time: 1400 to 330 Hz passes
    // about 680 Hz halfway. The start frequency must be above zero for this.
    double glide = n.freqEnd > 0 ? std::log(n.freqEnd / n.freq) : 0.0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = n.freq * std::exp(glide * t / n.duration);
        if (n.vibratoDepth > 0) {
            double ramp = std::min(1.0, t / 0.15);  // vibrato comes in after the attack
            f *= std::pow(2.0, n.vibratoDepth * ramp * std::sin(2 * kPi * n.vibratoRate * t) / 12.0);
        }
        double dt = f / kSampleRate;
        double v = oscillator(n.wave, phase, dt);
        // Phase is accumulated, not computed from t, so a changing pitch causes no jumps in the
        // wave.
        phase += dt;
        phase -= std::floor(phase);
        filtered += a * (v - filtered);
        double amp = n.amp * level(n.env, t, n.duration);
        if (n.decayRate > 0) amp *= std::exp(-n.decayRate * t);
        out[begin + i] += static_cast<float>(filtered * amp);
    }
}

void addNoise(Samples& out, const Noise& n) {
    size_t begin = toSample(n.start), count = toSample(n.duration);
    ensure(out, begin + count);
    // Spreads out nearby seeds before the shift steps below; the same seed always repeats the same
    // noise.
    unsigned state = n.seed * 747796405u + 2891336453u;
    double low = 0, high = 0, prev = 0;
    double hp = n.highpass > 0 ? std::exp(-2.0 * kPi * n.highpass / kSampleRate) : 0.0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the low 16 bits onto -1 to 1: 0 gives -1 and 65535 gives 1.
        double white = (state & 0xffff) / 32767.5 - 1.0;
        // The cutoff moves linearly in Hz, unlike the pitch glide, so the filter factor is worked
        // out anew for each sample.
        double cutoff = n.lowpassEnd > 0 ? n.lowpass + (n.lowpassEnd - n.lowpass) * t / n.duration : n.lowpass;
        low += onePole(cutoff) * (white - low);
        double v = low;
        if (n.highpass > 0) {
            // Passes on changes in the signal and lets a steady level die away, which removes the
            // lows.
            high = hp * (high + v - prev);
            prev = v;
            v = high;
        }
        out[begin + i] += static_cast<float>(v * n.amp * level(n.env, t, n.duration));
    }
}

void addBell(Samples& out, double start, double duration, double freq, double amp) {
    struct Partial {
        double ratio, gain, decay;
    };
    static const Partial kPartials[] = {{1.0, 1.0, 3.0}, {2.0, 0.32, 5.0}, {3.0, 0.12, 8.0}, {4.2, 0.05, 12.0}};
    for (const Partial& p : kPartials) {
        // Leaves out partials too near half the sample rate, where they would alias. For E7 at
        // 2637 Hz, the 4.2 partial would be about 11075 Hz and is dropped.
        if (freq * p.ratio > kSampleRate * 0.45) continue;
        Note n;
        n.start = start;
        n.duration = duration;
        n.freq = freq * p.ratio;
        n.amp = amp * p.gain;
        // The envelope holds full level until its release; the fading comes from decayRate, which
        // is faster for higher partials.
        n.env = Envelope{0.004, 0.0, 1.0, std::min(0.08, duration * 0.3)};
        n.decayRate = p.decay;
        addNote(out, n);
    }
}

// The fast drop from 130 to 42 Hz gives the thump.
void addKick(Samples& out, double start, double amp) {
    Note n;
    n.start = start;
    n.duration = 0.2;
    n.freq = 130;
    n.freqEnd = 42;
    n.amp = amp;
    n.env = Envelope{0.002, 0.05, 0.5, 0.1};
    addNote(out, n);
}

void addSnare(Samples& out, double start, double amp) {
    Noise body;
    body.start = start;
    body.duration = 0.16;
    body.amp = amp * 1.2;
    body.env = Envelope{0.002, 0.04, 0.35, 0.1};
    body.lowpass = 6000;
    body.highpass = 700;
    // Hits at different times get different noise, yet each run repeats them.
    body.seed = static_cast<unsigned>(start * 1000) + 7;
    addNoise(out, body);
    Note tone;
    tone.start = start;
    tone.duration = 0.09;
    tone.freq = 200;
    tone.freqEnd = 150;
    tone.amp = amp * 0.5;
    tone.env = Envelope{0.002, 0.03, 0.3, 0.05};
    addNote(out, tone);
}

void addHat(Samples& out, double start, double amp, double length) {
    Noise n;
    n.start = start;
    n.duration = length;
    n.amp = amp;
    // The envelope caps a release at half the duration, so 0.6 of the length acts as 0.5.
    n.env = Envelope{0.001, 0.01, 0.4, length * 0.6};
    n.lowpass = 10000;
    n.highpass = 5000;
    n.seed = static_cast<unsigned>(start * 977) + 3;
    addNoise(out, n);
}

void addPopSnap(Samples& out, double start, double amp, double freq) {
    Note blip;
    blip.start = start;
    blip.duration = 0.05;
    blip.freq = freq * 2.5;
    blip.freqEnd = freq * 0.9;
    blip.wave = Wave::Sine;
    blip.amp = amp;
    blip.env = Envelope{0.001, 0.015, 0.3, 0.025};
    addNote(out, blip);
    Noise click;
    click.start = start;
    click.duration = 0.025;
    click.amp = amp * 0.45;
    click.env = Envelope{0.0005, 0.006, 0.3, 0.015};
    click.lowpass = 12000;
    click.highpass = 2500;
    click.seed = static_cast<unsigned>(freq) + 7;
    addNoise(out, click);
}

void fitLength(Samples& out, size_t count) { out.resize(count, 0.0f); }

void normalize(Samples& out, double peak) {
    float loudest = 0;
    for (float v : out) loudest = std::max(loudest, std::fabs(v));
    // A silent or empty buffer has nothing to scale and would divide by zero.
    if (loudest <= 0) return;
    float k = static_cast<float>(peak / loudest);
    for (float& v : out) v *= k;
}

}  // namespace synth
}  // namespace artgen
