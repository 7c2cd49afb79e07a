#include "engine/render/sdl/ScaledCopyCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

// Frames a scaling may go unused before it is dropped (a popup closed and opened again keeps its panels).
constexpr uint64_t kKeepFrames = 120;
// Sizes of one-off scalings whose textures are kept for reuse.
constexpr size_t kMaxScratch = 64;

}  // namespace

ScaledCopyCache::~ScaledCopyCache() {
    clear();
}

void ScaledCopyCache::keepSource(SDL_Texture* texture, SDL_Surface* source) {
    // Entries left under the same pointer would belong to an earlier texture; they go first, which
    // also frees the earlier surface.
    forget(texture);
    sources_[texture] = source;
}

void ScaledCopyCache::forget(SDL_Texture* texture) {
    auto source = sources_.find(texture);
    if (source != sources_.end()) {
        SDL_FreeSurface(source->second);
        sources_.erase(source);
    }
    auto it =
        scalings_.lower_bound(Key(texture, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN));
    while (it != scalings_.end() && std::get<0>(it->first) == texture) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = scalings_.erase(it);
    }
    scratchImage_.reset();  // it may hold pixels of `texture`
}

void ScaledCopyCache::clear() {
    for (auto& entry : scalings_) {
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    }
    scalings_.clear();
    scratchImage_.reset();
    clearScratch();
    for (auto& entry : sources_) SDL_FreeSurface(entry.second);
    sources_.clear();
}

namespace {

// The source pixels that make one pixel of a scaled line, with weights that add up to kOne.
constexpr int kWeightBits = 12, kOne = 1 << kWeightBits;
struct Taps {
    int first = 0;
    std::vector<int> weights;
};

// Growing samples between the two nearest source pixels (a tent); shrinking averages the source pixels
// each target pixel covers (a box), so thin lines and edges thin out instead of breaking into steps.
std::vector<Taps> lineTaps(int from, int to) {
    std::vector<Taps> taps(static_cast<size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        Taps& t = taps[static_cast<size_t>(i)];
        std::vector<double> w;
        if (to >= from) {
            const double centre = (i + 0.5) * step - 0.5;
            const int left = static_cast<int>(std::floor(centre));
            const double f = centre - left;
            t.first = std::clamp(left, 0, from - 1);
            const int right = std::clamp(left + 1, 0, from - 1);
            if (right == t.first) {
                w = {1.0};
            } else {
                w = {1 - f, f};
            }
        } else {
            const double start = i * step, end = (i + 1) * step;
            t.first = static_cast<int>(std::floor(start));
            const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
            for (int j = t.first; j <= last; ++j)
                w.push_back((std::min(end, j + 1.0) - std::max(start, double(j))) / step);
        }
        int sum = 0;
        for (double x : w) {
            t.weights.push_back(static_cast<int>(std::lround(x * kOne)));
            sum += t.weights.back();
        }
        // Rounding left over goes to the heaviest tap, so a flat colour stays exactly that colour.
        *std::max_element(t.weights.begin(), t.weights.end()) += kOne - sum;
        while (t.weights.size() > 1 && t.weights.back() == 0) t.weights.pop_back();
        while (t.weights.size() > 1 && t.weights.front() == 0) {
            t.weights.erase(t.weights.begin());
            ++t.first;
        }
    }
    return taps;
}

// Premultiplied channels of a pixel while it is filtered: colour x alpha (0..65025) and alpha x 255.
struct Mixed {
    uint32_t r = 0, g = 0, b = 0, a = 0;
};

}  // namespace

SDL_Surface* ScaledCopyCache::scale(SDL_Surface* source, const SDL_Rect& src, int width, int height) {
    if (width <= 0 || height <= 0 || src.w <= 0 || src.h <= 0) return nullptr;
    SDL_Surface* rgba = source->format->format == SDL_PIXELFORMAT_RGBA32
                            ? source
                            : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sized || SDL_MUSTLOCK(rgba)) {
        if (sized) SDL_FreeSurface(sized);
        if (rgba != source) SDL_FreeSurface(rgba);
        return nullptr;
    }
    // Filtered in premultiplied alpha, so a clear pixel's colour never bleeds into its neighbours: first
    // along each source row, then down the columns. Blending and modulation happen when it is drawn.
    const std::vector<Taps> across = lineTaps(src.w, width), down = lineTaps(src.h, height);
    std::vector<Mixed> rows(static_cast<size_t>(width) * src.h);
    for (int y = 0; y < src.h; ++y) {
        const auto* in = static_cast<const uint8_t*>(rgba->pixels) +
                         static_cast<size_t>(src.y + y) * rgba->pitch + static_cast<size_t>(src.x) * 4;
        Mixed* out = &rows[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            const Taps& t = across[static_cast<size_t>(x)];
            uint64_t r = 0, g = 0, b = 0, a = 0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const uint8_t* p = in + 4 * (t.first + static_cast<int>(k));
                const uint64_t w = static_cast<uint64_t>(t.weights[k]) * p[3];
                r += w * p[0], g += w * p[1], b += w * p[2], a += w * 255;
            }
            out[x] = {static_cast<uint32_t>(r >> kWeightBits), static_cast<uint32_t>(g >> kWeightBits),
                      static_cast<uint32_t>(b >> kWeightBits), static_cast<uint32_t>(a >> kWeightBits)};
        }
    }
    for (int y = 0; y < height; ++y) {
        const Taps& t = down[static_cast<size_t>(y)];
        auto* out = static_cast<uint8_t*>(sized->pixels) + static_cast<size_t>(y) * sized->pitch;
        for (int x = 0; x < width; ++x) {
            uint64_t r = 0, g = 0, b = 0, a = 0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const Mixed& m = rows[static_cast<size_t>(t.first + static_cast<int>(k)) * width + x];
                const uint64_t w = static_cast<uint64_t>(t.weights[k]);
                r += w * m.r, g += w * m.g, b += w * m.b, a += w * m.a;
            }
            uint8_t* p = out + 4 * x;
            const uint64_t alpha255 = a >> kWeightBits;  // alpha x 255
            if (alpha255 == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            const uint64_t half = alpha255 / 2;
            p[0] =
                static_cast<uint8_t>(std::min<uint64_t>(255, ((r >> kWeightBits) * 255 + half) / alpha255));
            p[1] =
                static_cast<uint8_t>(std::min<uint64_t>(255, ((g >> kWeightBits) * 255 + half) / alpha255));
            p[2] =
                static_cast<uint8_t>(std::min<uint64_t>(255, ((b >> kWeightBits) * 255 + half) / alpha255));
            p[3] = static_cast<uint8_t>(std::min<uint64_t>(255, (alpha255 + 127) / 255));
        }
    }
    if (rgba != source) SDL_FreeSurface(rgba);
    return sized;
}

ScaledCopyCache::Scaling& ScaledCopyCache::use(const Key& key, bool& repeated) {
    Scaling& scaling = scalings_[key];
    repeated = scaling.lastFrame != 0 && scaling.lastFrame + 1 >= frame_;
    scaling.lastFrame = frame_;
    return scaling;
}

SDL_Texture* ScaledCopyCache::scaled(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                                     int width, int height) {
    auto source = sources_.find(texture);
    if (source == sources_.end()) return nullptr;
    bool repeated = false;
    Scaling& scaling = use(Key(texture, src.x, src.y, src.w, src.h, width, height), repeated);
    if (scaling.texture) return scaling.texture;

    SDL_Surface* sized = scale(source->second, src, width, height);
    if (!sized) return nullptr;
    SDL_Texture* out = repeated ? (scaling.texture = SDL_CreateTextureFromSurface(renderer, sized))
                                : scratch(renderer, sized);
    SDL_FreeSurface(sized);
    if (out) SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

const CanvasImage* ScaledCopyCache::scaledImage(SDL_Texture* texture, const SDL_Rect& src, int width,
                                                int height) {
    auto source = sources_.find(texture);
    if (source == sources_.end()) return nullptr;
    bool repeated = false;
    Scaling& scaling = use(Key(texture, src.x, src.y, src.w, src.h, width, height), repeated);
    if (scaling.image) return scaling.image.get();

    SDL_Surface* sized = scale(source->second, src, width, height);
    if (!sized) return nullptr;
    auto image = std::make_unique<CanvasImage>(sized);
    SDL_FreeSurface(sized);
    if (!image->valid()) return nullptr;
    // Kept from the second consecutive frame, as the textures are; one-offs live until the next call.
    std::unique_ptr<CanvasImage>& slot = repeated ? scaling.image : scratchImage_;
    slot = std::move(image);
    return slot.get();
}

SDL_Texture* ScaledCopyCache::scratch(SDL_Renderer* renderer, SDL_Surface* sized) {
    // One-off scalings go through the same two steps as kept ones, so a picture does not depend on
    // whether the frames before it were drawn; their textures are reused by size.
    const auto key = std::make_tuple(sized->format->format, sized->w, sized->h);
    auto it = scratch_.find(key);
    if (it == scratch_.end()) {
        // At the limit every scratch texture goes at once, which is one reason a result is valid
        // only until the next call.
        if (scratch_.size() >= kMaxScratch) clearScratch();
        SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, sized);
        if (!made) return nullptr;
        return scratch_.emplace(key, made).first->second;
    }
    // SDL may have created the texture in another format than the surface's. SDL_UpdateTexture
    // copies raw bytes, so the pixels must be converted to the texture's own format first.
    Uint32 format = 0;
    if (SDL_QueryTexture(it->second, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    if (format == sized->format->format)
        return SDL_UpdateTexture(it->second, nullptr, sized->pixels, sized->pitch) == 0 ? it->second
                                                                                        : nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(sized, format, 0);
    if (!converted) return nullptr;
    const bool ok = SDL_UpdateTexture(it->second, nullptr, converted->pixels, converted->pitch) == 0;
    SDL_FreeSurface(converted);
    return ok ? it->second : nullptr;
}

void ScaledCopyCache::clearScratch() {
    for (auto& entry : scratch_) SDL_DestroyTexture(entry.second);
    scratch_.clear();
}

void ScaledCopyCache::endFrame() {
    ++frame_;
    for (auto it = scalings_.begin(); it != scalings_.end();) {
        // An entry last used in frame 10 survives until frame_ reaches 131, that is, through 120
        // unused frames. Entries that never got a texture age out the same way.
        if (it->second.lastFrame + kKeepFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scalings_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
