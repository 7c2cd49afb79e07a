// An image held by the renderer's backend, with the name it was loaded under.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace eng {

/// Made by the TextureCache or the renderer's text path; screens get them from there.
class Texture2D : public Ref {
public:
    /// Takes over `backend`; it is released through `renderer` on destruction (when the renderer is set).
    Texture2D(std::string name, BackendTexture backend, Renderer* renderer);
    ~Texture2D() override;

    /// The name it was loaded under, and its size in pixels.
    const std::string& name() const { return name_; }
    int pixelsWide() const { return backend_.width; }
    int pixelsHigh() const { return backend_.height; }
    /// Size in design points (one pixel per point).
    Size contentSize() const { return Size(float(backend_.width), float(backend_.height)); }
    /// The backend's handle (null handle without a renderer).
    const BackendTexture& backend() const { return backend_; }
    /// True for the magenta stand-in of an image that failed to load.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool on) { placeholder_ = on; }

private:
    std::string name_;
    BackendTexture backend_;
    Renderer* renderer_;
    bool placeholder_ = false;
};

}  // namespace eng
