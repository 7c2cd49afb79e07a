#include "engine/render/sdl/SoftwareCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

using namespace pixel_blend;

// Blends `n` pixels of `in` over `out`, two at a time where the pair blend is there.
template <class Pair, class One>
[[gnu::always_inline]] inline void blendRow(uint32_t* out, const uint32_t* in, int n, Pair pair, One one) {
    int i = 0;
    for (; i + 1 < n; i += 2) {
        uint64_t s2, d2;
        std::memcpy(&s2, in + i, sizeof s2);
        std::memcpy(&d2, out + i, sizeof d2);
        const uint64_t r = pair(s2, d2);
        std::memcpy(out + i, &r, sizeof r);
    }
    for (; i < n; ++i) out[i] = one(in[i], out[i]);
}

// Asks for the target pixels of the next row early: rows are a pitch apart, so each row's first lines
// would otherwise wait on memory.
inline void prefetchRow(const uint32_t* row, int n) {
    for (int i = 0; i < n; i += 16) __builtin_prefetch(row + i, 1);
}

int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t ceilDiv(int64_t a, int64_t b) {  // b > 0
    return -floorDiv(-a, b);
}

// An edge P -> Q of a triangle wound so that its inside is on the left of every edge, in doubled pixel
// coordinates (pixel centres are odd). Narrows the columns [lo, hi] of row `y` to the pixels inside.
struct Edge {
    int64_t px, py, dx, dy;
    bool ownsTies;  // top and left edges own the pixel centres that lie exactly on them

    Edge(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
        : px(2 * x0), py(2 * y0), dx(x1 - x0), dy(y1 - y0), ownsTies(dy < 0 || (dy == 0 && dx > 0)) {}

    // E(x) = dx * (2y + 1 - py) - dy * (2x + 1 - px); a centre is inside when E > 0, or E == 0 and owned.
    void narrow(int y, int64_t& lo, int64_t& hi) const {
        const int64_t k = dx * (2 * static_cast<int64_t>(y) + 1 - py);
        if (dy == 0) {
            if (k < 0 || (k == 0 && !ownsTies)) hi = lo - 1;
            return;
        }
        if (dy < 0) {  // E grows with x: a lower bound
            const int64_t n = -dy * (px - 1) - k, d = -2 * dy;
            lo = std::max(lo, ownsTies ? ceilDiv(n, d) : floorDiv(n, d) + 1);
        } else {  // E falls with x: an upper bound
            const int64_t m = k + dy * (px - 1), d = 2 * dy;
            hi = std::min(hi, ownsTies ? floorDiv(m, d) : ceilDiv(m, d) - 1);
        }
    }
};

// 255 / a in 1/65536, for turning a premultiplied channel of alpha a back into a plain one.
const std::array<uint32_t, 256> kUnpremultiply = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t a = 1; a < 256; ++a) table[a] = (255u * 65536u + a / 2) / a;
    return table;
}();

// The texel map's point (tu, tv), where whole numbers fall on texel centres, mixed from the four nearest
// texels of [uLo, uHi] x [vLo, vHi] in premultiplied alpha: a turned or scaled sprite keeps the soft edge
// its picture has instead of breaking it into steps, and a clear texel's colour never bleeds in.
inline uint32_t filteredTexel(const uint32_t* pixels, size_t stride, int64_t tu, int64_t tv, int uLo, int uHi,
                              int vLo, int vHi) {
    // tu, tv in 1/65536 texel; the texel left of and above the point, and the point's share past them.
    const int x0 = static_cast<int>(std::clamp<int64_t>(tu >> 16, uLo, uHi));
    const int y0 = static_cast<int>(std::clamp<int64_t>(tv >> 16, vLo, vHi));
    const int x1 = std::min(x0 + 1, uHi), y1 = std::min(y0 + 1, vHi);
    const uint32_t fx = tu < (int64_t{uLo} << 16) ? 0 : static_cast<uint32_t>((tu >> 8) & 0xff);
    const uint32_t fy = tv < (int64_t{vLo} << 16) ? 0 : static_cast<uint32_t>((tv >> 8) & 0xff);
    const uint32_t* row0 = pixels + static_cast<size_t>(y0) * stride;
    const uint32_t* row1 = pixels + static_cast<size_t>(y1) * stride;
    const uint32_t p[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
    if (p[0] == p[1] && p[0] == p[2] && p[0] == p[3]) return p[0];
    const uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};  // sum 65536
    const uint32_t alphas = p[0] & p[1] & p[2] & p[3];
    if ((alphas >> 24) == 0xff) {
        // Four opaque texels (the inside of a picture): a plain weighted mean, nothing to premultiply, two
        // channels at a time with weights of 8 bits that add up to 256.
        const uint32_t w8[4] = {w[0] >> 8, w[1] >> 8, w[2] >> 8,
                                256 - (w[0] >> 8) - (w[1] >> 8) - (w[2] >> 8)};
        uint32_t rb = 0, ga = 0;
        for (int i = 0; i < 4; ++i) {
            rb += (p[i] & 0x00ff00ffu) * w8[i];
            ga += ((p[i] >> 8) & 0x00ff00ffu) * w8[i];
        }
        return ((rb >> 8) & 0x00ff00ffu) | (ga & 0xff00ff00u) | 0xff000000u;
    }
    // Premultiplied (each channel times its alpha, two channels at a time), mixed, then divided back.
    const uint32_t w8[4] = {w[0] >> 8, w[1] >> 8, w[2] >> 8, 256 - (w[0] >> 8) - (w[1] >> 8) - (w[2] >> 8)};
    uint32_t rb = 0, g = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t alpha = p[i] >> 24;
        uint32_t t = (p[i] & 0x00ff00ffu) * alpha + 0x00800080u;  // red and blue times alpha, / 255 below
        t = ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        uint32_t green = ((p[i] >> 8) & 0xffu) * alpha + 0x80u;
        green = (green + (green >> 8)) >> 8;
        rb += t * w8[i];
        g += green * w8[i];
        a += alpha * w8[i];
    }
    a = (a + 128) >> 8;
    if (a == 0) return 0;
    rb = ((rb + 0x00800080u) >> 8) & 0x00ff00ffu;
    g = (g + 128) >> 8;
    const uint32_t inv = kUnpremultiply[a];
    auto back = [inv](uint32_t c) { return std::min<uint32_t>(255, (c * inv + 32768) >> 16); };
    return back(rb & 0xff) | back(g) << 8 | back(rb >> 16) << 16 | a << 24;
}

}  // namespace

void SoftwareCanvas::setTarget(SDL_Surface* target) {
    waiting_.clear();
    target_ = target && target->format->format == SDL_PIXELFORMAT_RGBA32 ? target : nullptr;
    clip_ = target_ ? SDL_Rect{0, 0, target_->w, target_->h} : SDL_Rect{0, 0, 0, 0};
}

void SoftwareCanvas::setClip(const SDL_Rect& rect) {
    if (!target_) return;
    const SDL_Rect whole{0, 0, target_->w, target_->h};
    if (!SDL_IntersectRect(&rect, &whole, &clip_)) clip_ = SDL_Rect{0, 0, 0, 0};
}

void SoftwareCanvas::fill(const SDL_Rect& rect, Modulation color) {
    if (!target_ || color.a == 0) return;  // a clear colour leaves every pixel as it is
    SDL_Rect area;
    if (!SDL_IntersectRect(&rect, &clip_, &area)) return;
    const FillColor f = fillColorOf(color);
    if (color.a == 255) {
        // What this one covers is no longer the earlier ones' to write: they keep the parts around it.
        constexpr size_t kMostWaiting = 64;
        if (waiting_.size() >= kMostWaiting) resolve();
        std::vector<Opaque> kept;
        kept.reserve(waiting_.size() + 4);
        for (const Opaque& o : waiting_) {
            SDL_Rect cut;
            if (!SDL_IntersectRect(&o.area, &area, &cut)) {
                kept.push_back(o);
                continue;
            }
            const SDL_Rect& a = o.area;
            const SDL_Rect pieces[4] = {{a.x, a.y, a.w, cut.y - a.y},                                 // above
                                        {a.x, cut.y + cut.h, a.w, a.y + a.h - (cut.y + cut.h)},       // below
                                        {a.x, cut.y, cut.x - a.x, cut.h},                             // left
                                        {cut.x + cut.w, cut.y, a.x + a.w - (cut.x + cut.w), cut.h}};  // right
            for (const SDL_Rect& piece : pieces)
                if (piece.w > 0 && piece.h > 0) kept.push_back(Opaque{piece, o.pixel});
        }
        kept.push_back(Opaque{area, f.premultiplied});
        waiting_.swap(kept);
        return;
    }
    resolve();
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* d = targetRow(y) + area.x;
        int i = 0;
#if defined(__SSE2__)
        // Four pixels at a time: every channel is the same multiply, divide and add.
        const __m128i inverse = _mm_set1_epi16(static_cast<short>(f.inverseAlpha));
        const __m128i colour = widen(f.premultiplied | (uint64_t(f.premultiplied) << 32));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= area.w; i += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i lo =
                _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(four, zero), inverse)), colour);
            const __m128i hi =
                _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(four, zero), inverse)), colour);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < area.w; ++i) d[i] = blendFill(d[i], f);
    }
}

void SoftwareCanvas::resolve() {
    for (const Opaque& o : waiting_) {
        for (int y = o.area.y; y < o.area.y + o.area.h; ++y) {
            uint32_t* d = targetRow(y) + o.area.x;
            int i = 0;
#if defined(__SSE2__)
            // Four pixels a store: a loop of single words is several times slower.
            const __m128i four = _mm_set1_epi32(static_cast<int>(o.pixel));
            for (; i + 4 <= o.area.w; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), four);
#endif
            for (; i < o.area.w; ++i) d[i] = o.pixel;
        }
    }
    waiting_.clear();
}

void SoftwareCanvas::copy(const CanvasImage& image, SDL_Rect src, int x, int y, bool flipX, bool flipY,
                          Modulation mod, bool replace) {
    if (!target_ || !image.valid() || src.w <= 0 || src.h <= 0) return;
    if (mod.a == 0 && !replace) return;
    resolve();
    const SDL_Rect dst{x, y, src.w, src.h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&dst, &clip_, &area)) return;
    const bool neutral = mod.isNeutral();
    const ModulationLanes lanes = modulationLanes(mod);
    // The source columns that land inside the clip.
    const int from = flipX ? src.x + (dst.x + dst.w - (area.x + area.w)) : src.x + (area.x - dst.x);
    const int to = from + area.w;
    for (int ty = area.y; ty < area.y + area.h; ++ty) {
        const int sy = flipY ? src.y + src.h - 1 - (ty - y) : src.y + (ty - y);
        const uint32_t* s = image.row(sy);
        uint32_t* d = targetRow(ty);
        if (ty + 1 < area.y + area.h) prefetchRow(targetRow(ty + 1) + area.x, area.w);
        // Target column of source column sx: x + sx - src.x, or mirrored x + src.x + src.w - 1 - sx.
        const int shift = x - src.x, mirror = x + src.x + src.w - 1;
        if (replace && !flipX) {
            uint32_t* out = d + area.x;
            const uint32_t* in = s + from;
            if (neutral) {
                std::memcpy(out, in, static_cast<size_t>(area.w) * sizeof(uint32_t));
            } else {
                for (int i = 0; i < area.w; ++i) out[i] = tinted(in[i], mod);
            }
            continue;
        }
        for (const CanvasImage::Run* run = image.runsBegin(sy); run != image.runsEnd(sy); ++run) {
            const int r0 = std::max<int>(run->x, from), r1 = std::min<int>(run->x + run->length, to);
            if (r0 >= r1) continue;
            if (!flipX) {
                uint32_t* out = d + shift + r0;
                const uint32_t* in = s + r0;
                const int n = r1 - r0;
                if (run->opaque && neutral) {
                    std::memcpy(out, in, static_cast<size_t>(n) * sizeof(uint32_t));
                } else if (replace) {
                    for (int i = 0; i < n; ++i) out[i] = tinted(in[i], mod);
                } else if (neutral) {
                    blendRow(
                        out, in, n, [](uint64_t a, uint64_t b) { return blendPlain2(a, b); },
                        [](uint32_t a, uint32_t b) { return blendPlain(a, b); });
                } else {
                    blendRow(
                        out, in, n, [&lanes](uint64_t a, uint64_t b) { return blendModulated2(a, b, lanes); },
                        [&mod](uint32_t a, uint32_t b) { return blendModulated(a, b, mod); });
                }
            } else {
                for (int sx = r0; sx < r1; ++sx) {
                    uint32_t& out = d[mirror - sx];
                    if (replace || (run->opaque && neutral))
                        out = neutral ? s[sx] : tinted(s[sx], mod);
                    else
                        out = neutral ? blendPlain(s[sx], out) : blendModulated(s[sx], out, mod);
                }
            }
        }
    }
}

void SoftwareCanvas::drawTriangle(const CanvasImage& image, const Corner& a, const Corner& b, const Corner& c,
                                  Modulation mod) {
    resolve();
    if (!target_ || !image.valid() || mod.a == 0 || clip_.w <= 0 || clip_.h <= 0) return;
    const Corner* k[3] = {&a, &b, &c};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = static_cast<int64_t>(static_cast<int>(k[i]->x));  // corners snap to whole pixels
        Y[i] = static_cast<int64_t>(static_cast<int>(k[i]->y));
    }
    int64_t det = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (det == 0) return;
    if (det < 0) {  // wind so that the inside lies left of every edge
        std::swap(k[1], k[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        det = -det;
    }
    // The texel map: the triangle's texture rectangle, its far side pulled in by one texel.
    const int tw = image.width(), th = image.height();
    double U[3], V[3];
    for (int i = 0; i < 3; ++i) {
        U[i] = static_cast<double>(k[i]->u * static_cast<float>(tw));
        V[i] = static_cast<double>(k[i]->v * static_cast<float>(th));
    }
    auto squeeze = [](double* t, int& lo, int& hi) {
        const double mn = std::min({t[0], t[1], t[2]}), mx = std::max({t[0], t[1], t[2]});
        lo = static_cast<int>(mn);
        const int span = static_cast<int>(mx) - lo;
        if (span > 0)
            for (int i = 0; i < 3; ++i) t[i] = lo + (t[i] - lo) * (span - 1) / span;
        hi = lo + std::max(span, 1) - 1;
    };
    int uLo, uHi, vLo, vHi;
    squeeze(U, uLo, uHi);
    squeeze(V, vLo, vHi);
    uLo = std::max(uLo, 0);
    vLo = std::max(vLo, 0);
    uHi = std::min(uHi, tw - 1);
    vHi = std::min(vHi, th - 1);
    if (uLo > uHi || vLo > vHi) return;
    const double fdet = static_cast<double>(det);
    const double x10 = static_cast<double>(X[1] - X[0]), y10 = static_cast<double>(Y[1] - Y[0]);
    const double x20 = static_cast<double>(X[2] - X[0]), y20 = static_cast<double>(Y[2] - Y[0]);
    const double dudx = ((U[1] - U[0]) * y20 - (U[2] - U[0]) * y10) / fdet;
    const double dudy = ((U[2] - U[0]) * x10 - (U[1] - U[0]) * x20) / fdet;
    const double dvdx = ((V[1] - V[0]) * y20 - (V[2] - V[0]) * y10) / fdet;
    const double dvdy = ((V[2] - V[0]) * x10 - (V[1] - V[0]) * x20) / fdet;

    const Edge edges[3] = {Edge(X[0], Y[0], X[1], Y[1]), Edge(X[1], Y[1], X[2], Y[2]),
                           Edge(X[2], Y[2], X[0], Y[0])};
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int rowFrom = static_cast<int>(std::max<int64_t>(minY - 1, clip_.y));
    const int rowTo = static_cast<int>(std::min<int64_t>(maxY, clip_.y + clip_.h - 1));
    const uint32_t* pixels = image.row(0);
    const size_t stride = static_cast<size_t>(image.surface()->pitch) / sizeof(uint32_t);
    const ModulationLanes lanes = modulationLanes(mod);
    for (int ty = rowFrom; ty <= rowTo; ++ty) {
        int64_t lo = std::max<int64_t>(minX - 1, clip_.x),
                hi = std::min<int64_t>(maxX, clip_.x + clip_.w - 1);
        for (const Edge& e : edges) e.narrow(ty, lo, hi);
        if (lo > hi) continue;
        const double cx = static_cast<double>(lo) + 0.5 - static_cast<double>(X[0]);
        const double cy = static_cast<double>(ty) + 0.5 - static_cast<double>(Y[0]);
        // Fixed point (1/65536 texel) along the row: a row is short enough for the steps' rounding not to
        // add up to a visible shift.
        int64_t u = std::llround((U[0] + dudx * cx + dudy * cy) * 65536.0);
        int64_t v = std::llround((V[0] + dvdx * cx + dvdy * cy) * 65536.0);
        const int64_t du = std::llround(dudx * 65536.0), dv = std::llround(dvdx * 65536.0);
        uint32_t* d = targetRow(ty) + lo;
        const int n = static_cast<int>(hi - lo + 1);
        if (ty < rowTo) prefetchRow(targetRow(ty + 1) + lo, n);
        auto texel = [&](int64_t tu, int64_t tv) {
            return filteredTexel(pixels, stride, tu, tv, uLo, uHi, vLo, vHi);
        };
        int i = 0;
        for (; i + 1 < n; i += 2) {
            const uint32_t s0 = texel(u, v);
            u += du;
            v += dv;
            const uint32_t s1 = texel(u, v);
            u += du;
            v += dv;
            if (((s0 | s1) >> 24) == 0) continue;  // both clear
            uint64_t d2;
            std::memcpy(&d2, d + i, sizeof d2);
            const uint64_t r = blendModulated2(s0 | (uint64_t(s1) << 32), d2, lanes);
            std::memcpy(d + i, &r, sizeof r);
        }
        if (i < n) d[i] = blendModulated(texel(u, v), d[i], mod);
    }
}

}  // namespace eng
