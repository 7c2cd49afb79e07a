/*
 * Turns image names into shared textures, using the Director's renderer, or reading only the PNG's
 * size when there is none. addImage() answers from textures_ where it can and otherwise calls
 * load(), which falls back to a placeholder. Placeholders are cached under their name like real
 * images, so a failed name is not tried again on every call.
 */
#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"

namespace eng {
namespace {

const char* const kTag = "TextureCache";
constexpr int kDefaultPlaceholderSide = 64;

Renderer* currentRenderer() {
    return Director::exists() ? Director::instance().renderer() : nullptr;
}

RefPtr<Texture2D> makePlaceholder(const std::string& name, int width, int height, Renderer* renderer) {
    BackendTexture backend;
    if (renderer) backend = renderer->makeSolidTexture(width, height, TextureCache::kPlaceholderColor);
    // Reached without a renderer or when it could not make the texture: the handle stays empty,
    // but the size is kept so layout still works.
    if (!backend.valid()) {
        backend = BackendTexture();
        backend.width = width;
        backend.height = height;
    }
    RefPtr<Texture2D> texture = make<Texture2D>(name, backend, renderer);
    texture->setPlaceholder(true);
    return texture;
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

RefPtr<Texture2D> TextureCache::load(const std::string& name, Size placeholderSize, Renderer* renderer) {
    std::string path = name.empty() ? std::string() : FileUtils::instance().fullPathForFilename(name);
    BackendTexture backend;
    if (!path.empty()) {
        if (renderer) {
            backend = renderer->loadTexture(path);
        } else if (!NullRenderer::readPngSize(path, backend.width, backend.height)) {
            // Discards any size a failed read may have left behind, so the check below sees a
            // default backend.
            backend = BackendTexture();
        }
    }
    if (backend.valid()) return make<Texture2D>(name, backend, renderer);

    // insert() reports whether the name was new, which limits the warning to once per name.
    if (warned_.insert(name).second) {
        ENG_LOGW(kTag, "image '%s' %s; showing a placeholder", name.c_str(),
                 path.empty() ? "not found" : "could not be decoded");
    }
    // Each side falls back on its own: 100 x 0 gives a 100 x 64 placeholder.
    int w = placeholderSize.width >= 1 ? static_cast<int>(placeholderSize.width) : kDefaultPlaceholderSide;
    int h = placeholderSize.height >= 1 ? static_cast<int>(placeholderSize.height) : kDefaultPlaceholderSide;
    return makePlaceholder(name, w, h, renderer);
}

Texture2D* TextureCache::addImage(const std::string& name, Size placeholderSize) {
    Renderer* renderer = currentRenderer();
    auto it = textures_.find(name);
    // A texture sized without a renderer is only a measurement: load it for real once one is there.
    if (it != textures_.end() && (it->second.renderer || !renderer)) return it->second.texture.get();
    // Replacing an entry drops only the cache's reference; whoever holds the earlier texture keeps
    // that object.
    Entry entry{load(name, placeholderSize, renderer), renderer};
    Texture2D* texture = entry.texture.get();
    textures_[name] = std::move(entry);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

Texture2D* TextureCache::placeholderTexture() {
    if (!placeholder_) {
        placeholder_ = makePlaceholder("placeholder", kDefaultPlaceholderSide, kDefaultPlaceholderSide,
                                       currentRenderer());
    }
    return placeholder_.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the cache entry is the sole holder.
        if (it->second.texture->referenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    placeholder_.reset();
}

}  // namespace eng
