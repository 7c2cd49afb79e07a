#include "engine/render/sdl/ScaledCopyCache.h"

namespace eng {
namespace {

// Frames a scaling may go unused before it is dropped (a popup closed and opened again keeps its panels).
constexpr uint64_t kKeepFrames = 120;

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
}

void ScaledCopyCache::clear() {
    for (auto& entry : scalings_) {
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    }
    scalings_.clear();
    for (auto& entry : sources_) SDL_FreeSurface(entry.second);
    sources_.clear();
}

SDL_Texture* ScaledCopyCache::scaled(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                                     int width, int height) {
    auto source = sources_.find(texture);
    if (source == sources_.end()) return nullptr;
    Scaling& scaling = scalings_[Key(texture, src.x, src.y, src.w, src.h, width, height)];
    const bool consecutive = scaling.lastFrame != 0 && scaling.lastFrame + 1 >= frame_;
    scaling.lastFrame = frame_;
    if (scaling.texture || !consecutive) return scaling.texture;

    SDL_Surface* pixels = source->second;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixels->format->format);
    if (!sized) return nullptr;
    // A plain nearest-pixel copy: blending and modulation happen when the sized texture is drawn.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(pixels, &mode);
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    SDL_Rect from = src, to{0, 0, width, height};
    const bool ok = SDL_BlitScaled(pixels, &from, sized, &to) == 0;
    SDL_SetSurfaceBlendMode(pixels, mode);
    if (ok) scaling.texture = SDL_CreateTextureFromSurface(renderer, sized);
    SDL_FreeSurface(sized);
    if (scaling.texture) SDL_SetTextureBlendMode(scaling.texture, SDL_BLENDMODE_BLEND);
    return scaling.texture;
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
