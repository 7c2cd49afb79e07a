// Scaled copies that repeat from frame to frame, kept as textures of their final size. The software
// renderer scales and blends a copy in one slow per-pixel pass; a rectangle drawn at the same size frame
// after frame (a panel stretched by its layout, the sky) is scaled once here and then blended as a plain
// copy, which takes the fast unscaled blitter. Sizes that change every frame (a scale animation) are
// never kept: a scaling is kept from the second consecutive frame that asks for it and dropped once it
// goes unused for a while; until then it is scaled into a reused texture of its size each time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "engine/render/sdl/CanvasImage.h"

namespace eng {

class ScaledCopyCache {
  public:
    ScaledCopyCache() = default;
    ~ScaledCopyCache();
    ScaledCopyCache(const ScaledCopyCache&) = delete;
    ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

    /// Keeps the pixels `texture` was made from (takes `source`), so that it can be scaled later.
    void keepSource(SDL_Texture* texture, SDL_Surface* source);
    /// Drops the pixels of `texture` and every scaling made of it.
    void forget(SDL_Texture* texture);
    /// Drops everything (the renderer goes away).
    void clear();

    /// `src` of `texture` scaled to `width` x `height` as a texture of that size (valid until the next
    /// call); null when the pixels of `texture` are unknown or on failure (copy it scaled then).
    SDL_Texture* scaled(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, int width,
                        int height);
    /// The same scaling as pixels for the headless renderer's own drawing (valid until the next call);
    /// null when the pixels of `texture` are unknown or on failure.
    const CanvasImage* scaledImage(SDL_Texture* texture, const SDL_Rect& src, int width, int height);
    /// Ends a frame: scalings unused for a while are dropped.
    void endFrame();

  private:
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int>;
    struct Scaling {
        SDL_Texture* texture = nullptr;      // null until asked for in two consecutive frames
        std::unique_ptr<CanvasImage> image;  // the same, for scaledImage
        uint64_t lastFrame = 0;
    };

    /// `src` of the pixels `source` scaled to `width` x `height`, filtered (a tent when growing, a box when
    /// shrinking, in premultiplied alpha); null on failure.
    static SDL_Surface* scale(SDL_Surface* source, const SDL_Rect& src, int width, int height);
    /// The scaling of `key`, marked used in this frame; `repeated` when it was used in the frame before.
    Scaling& use(const Key& key, bool& repeated);
    /// A texture of `sized`'s size holding its pixels, reused for one-off scalings of that size.
    SDL_Texture* scratch(SDL_Renderer* renderer, SDL_Surface* sized);
    void clearScratch();

    std::unordered_map<SDL_Texture*, SDL_Surface*> sources_;
    std::map<std::tuple<Uint32, int, int>, SDL_Texture*> scratch_;
    std::map<Key, Scaling> scalings_;
    std::unique_ptr<CanvasImage> scratchImage_;  // the last one-off scaledImage
    uint64_t frame_ = 1;
};

}  // namespace eng
