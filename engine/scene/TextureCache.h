// Images by resource name, loaded once and shared. A name that cannot be found or decoded answers a
// magenta placeholder (flagged `isPlaceholder()`) so the screen shows the gap instead of crashing; each
// such name is logged once for the life of the process.
//
// Textures keep a pointer to the renderer that made them: purge the cache (removeAllTextures, after
// SpriteFrameCache::removeSpriteFrames) before that renderer goes away.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Texture2D.h"

namespace eng {

class Renderer;

class TextureCache {
  public:
    /// The process-wide cache; main thread only.
    static TextureCache& instance();

    /// The texture of the image `name` (resolved through FileUtils), cached by name. Never null: a missing or
    /// undecodable image answers a placeholder of `placeholderSize` (64 x 64 when zero). Without a renderer
    /// the texture has a null backend and its size comes from the PNG header.
    Texture2D* addImage(const std::string& name, Size placeholderSize = Size());
    /// The cached texture of `name`; null when it was never added (does not load).
    Texture2D* getTextureForKey(const std::string& name) const;
    /// A shared 64 x 64 magenta texture for things that have no image at all (a missing sprite frame).
    Texture2D* placeholderTexture();

    /// Drops the cache's reference to `name`; holders keep theirs.
    void removeTextureForKey(const std::string& name);
    /// Drops every texture nothing else holds.
    void removeUnusedTextures();
    /// Drops every texture (the cache's references; holders keep theirs).
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }

    /// The colour of placeholders.
    static constexpr Color4B kPlaceholderColor{255, 0, 255, 255};

  private:
    TextureCache() = default;
    struct Entry {
        RefPtr<Texture2D> texture;
        Renderer* renderer = nullptr;  // the renderer it was made with (null: sized from the file alone)
    };
    RefPtr<Texture2D> load(const std::string& name, Size placeholderSize, Renderer* renderer);

    std::map<std::string, Entry> textures_;
    RefPtr<Texture2D> placeholder_;
    std::set<std::string> warned_;  // names already reported missing; survives purges
};

}  // namespace eng
