#include "engine/render/sdl/ScaledCopyCache.h"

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

SDL_Surface* ScaledCopyCache::scale(SDL_Surface* source, const SDL_Rect& src, int width, int height) {
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, source->format->format);
    if (!sized) return nullptr;
    // A plain nearest-pixel copy: blending and modulation happen when the sized pixels are drawn.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(source, &mode);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect from = src, to{0, 0, width, height};
    const bool ok = SDL_BlitScaled(source, &from, sized, &to) == 0;
    SDL_SetSurfaceBlendMode(source, mode);
    if (ok) return sized;
    SDL_FreeSurface(sized);
    return nullptr;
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
        if (scratch_.size() >= kMaxScratch) clearScratch();
        SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, sized);
        if (!made) return nullptr;
        return scratch_.emplace(key, made).first->second;
    }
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
        if (it->second.lastFrame + kKeepFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scalings_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
