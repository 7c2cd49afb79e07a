// The blends of the headless renderer's own drawing, one RGBA32 pixel at a time and (SSE2) two at a
// time with the very same results. RGBA32 words hold R in the low byte and alpha in the top byte.
//   blendPlain: a copy without modulation, d = s * a / 256 + d * (255 - a) / 256 per channel with alpha
//     taken as a colour of 255, exact at a = 0 (d) and a = 255 (s).
//   blendModulated: colour and alpha modulated first, then premultiplied and blended, all in exact
//     1/255 steps (tinted or faded copies, and every triangle).
//   tinted: the colour modulated, alpha kept, no blending (opaque copies over what is below).
//   blendFill: a colour fill as SDL's software renderer blends one, every channel alpha included
//     d = d * (255 - a) / 255 + p, with p the colour premultiplied (c * a / 255) and a itself for alpha,
//     each division rounded down.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

/// Colour and alpha of one draw; 255 everywhere leaves the texture as it is.
struct Modulation {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool isNeutral() const { return (r & g & b & a) == 255; }
};

namespace pixel_blend {

// x / 255 rounded down, exact for 0 <= x <= 65025.
[[gnu::always_inline]] inline uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// A copy without modulation: colours and alpha weighted in 1/256 steps (alpha as a colour of 255), two
// channels per multiply.
[[gnu::always_inline]] inline uint32_t blendPlain(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t na = 255 - a;
    const uint32_t rb =
        (((s & 0x00FF00FFu) * a >> 8) & 0x00FF00FFu) + (((d & 0x00FF00FFu) * na >> 8) & 0x00FF00FFu);
    const uint32_t sga = ((s >> 8) & 0xFFu) | 0x00FF0000u;
    const uint32_t ga = ((sga * a >> 8) & 0x00FF00FFu) + ((((d >> 8) & 0x00FF00FFu) * na >> 8) & 0x00FF00FFu);
    return rb | (ga << 8);
}

// Modulates then blends in exact 1/255 steps (tinted or faded copies, and every triangle).
[[gnu::always_inline]] inline uint32_t blendModulated(uint32_t s, uint32_t d, const Modulation& m) {
    uint32_t sa = div255((s >> 24) * m.a);
    if (sa == 0) return d;
    uint32_t sr = div255((s & 0xFFu) * m.r), sg = div255(((s >> 8) & 0xFFu) * m.g),
             sb = div255(((s >> 16) & 0xFFu) * m.b);
    if (sa == 255) return sr | (sg << 8) | (sb << 16) | 0xFF000000u;
    sr = div255(sr * sa);
    sg = div255(sg * sa);
    sb = div255(sb * sa);
    const uint32_t na = 255 - sa;
    const uint32_t r = sr + div255(na * (d & 0xFFu)), g = sg + div255(na * ((d >> 8) & 0xFFu)),
                   b = sb + div255(na * ((d >> 16) & 0xFFu)), a = sa + div255(na * (d >> 24));
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Tinted and written without blending; alpha stays the texture's.
[[gnu::always_inline]] inline uint32_t tinted(uint32_t s, const Modulation& m) {
    return div255((s & 0xFFu) * m.r) | (div255(((s >> 8) & 0xFFu) * m.g) << 8) |
           (div255(((s >> 16) & 0xFFu) * m.b) << 16) | (s & 0xFF000000u);
}

/// A fill colour as blendFill takes it: premultiplied, with alpha in the alpha channel.
struct FillColor {
    uint32_t premultiplied;  // RGBA32
    uint32_t inverseAlpha;   // 255 - a
};
inline FillColor fillColorOf(const Modulation& c) {
    return FillColor{div255(uint32_t(c.r) * c.a) | (div255(uint32_t(c.g) * c.a) << 8) |
                         (div255(uint32_t(c.b) * c.a) << 16) | (uint32_t(c.a) << 24),
                     255u - c.a};
}

[[gnu::always_inline]] inline uint32_t blendFill(uint32_t d, const FillColor& f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (div255(((d >> shift) & 0xFFu) * f.inverseAlpha) + ((f.premultiplied >> shift) & 0xFFu))
               << shift;
    return out;
}

#if defined(__SSE2__)
// Two pixels (the low 64 bits of a register) widened to eight 16-bit lanes.
[[gnu::always_inline]] inline __m128i widen(uint64_t two) {
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(two)), _mm_setzero_si128());
}
[[gnu::always_inline]] inline uint64_t narrow(__m128i lanes) {
    return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(lanes, lanes)));
}
// x / 255 rounded down in every lane, exact for 0 <= x <= 65025.
[[gnu::always_inline]] inline __m128i div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
// Each pixel's alpha lane copied to its four lanes.
[[gnu::always_inline]] inline __m128i alphaOf(__m128i lanes) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF);
}
[[gnu::always_inline]] inline __m128i alphaLanes() {
    return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
}

/// A modulation as blendModulated2 takes it: r, g, b, a twice.
using ModulationLanes = __m128i;
inline ModulationLanes modulationLanes(const Modulation& m) {
    return _mm_set_epi16(m.a, m.b, m.g, m.r, m.a, m.b, m.g, m.r);
}

// blendModulated of two pixels widened to lanes, answered as lanes.
[[gnu::always_inline]] inline __m128i blendModulatedLanes(__m128i sLanes, __m128i dLanes,
                                                          ModulationLanes mod) {
    const __m128i s = div255x8(_mm_mullo_epi16(sLanes, mod));
    const __m128i sa = alphaOf(s);
    // Colours premultiplied by alpha; the alpha lane is multiplied by 255, which keeps it.
    const __m128i weight =
        _mm_or_si128(_mm_andnot_si128(alphaLanes(), sa), _mm_and_si128(alphaLanes(), _mm_set1_epi16(255)));
    const __m128i c = div255x8(_mm_mullo_epi16(s, weight));
    const __m128i rest = div255x8(_mm_mullo_epi16(dLanes, _mm_sub_epi16(_mm_set1_epi16(255), sa)));
    return _mm_add_epi16(c, rest);
}

/// blendModulated of two pixels at once.
[[gnu::always_inline]] inline uint64_t blendModulated2(uint64_t s2, uint64_t d2, ModulationLanes mod) {
    return narrow(blendModulatedLanes(widen(s2), widen(d2), mod));
}

/// blendPlain of two pixels at once.
[[gnu::always_inline]] inline uint64_t blendPlain2(uint64_t s2, uint64_t d2) {
    const __m128i s = widen(s2), d = widen(d2);
    const __m128i a = alphaOf(s);
    const __m128i colour =
        _mm_or_si128(_mm_andnot_si128(alphaLanes(), s), _mm_and_si128(alphaLanes(), _mm_set1_epi16(255)));
    __m128i out = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(colour, a), 8),
                                _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
    const __m128i opaque = _mm_cmpeq_epi16(a, _mm_set1_epi16(255));
    const __m128i clear = _mm_cmpeq_epi16(a, _mm_setzero_si128());
    out = _mm_or_si128(_mm_andnot_si128(opaque, out), _mm_and_si128(opaque, s));
    out = _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, d));
    return narrow(out);
}
#else
using ModulationLanes = Modulation;
inline ModulationLanes modulationLanes(const Modulation& m) {
    return m;
}
inline uint64_t blendModulated2(uint64_t s2, uint64_t d2, const Modulation& m) {
    return blendModulated(static_cast<uint32_t>(s2), static_cast<uint32_t>(d2), m) |
           (uint64_t(blendModulated(static_cast<uint32_t>(s2 >> 32), static_cast<uint32_t>(d2 >> 32), m))
            << 32);
}
inline uint64_t blendPlain2(uint64_t s2, uint64_t d2) {
    return blendPlain(static_cast<uint32_t>(s2), static_cast<uint32_t>(d2)) |
           (uint64_t(blendPlain(static_cast<uint32_t>(s2 >> 32), static_cast<uint32_t>(d2 >> 32))) << 32);
}
#endif

}  // namespace pixel_blend
}  // namespace eng
