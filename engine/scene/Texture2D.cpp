/*
 * Ties a backend image's lifetime to a reference-counted object, releasing it through its
 * renderer.
 */
#include "engine/scene/Texture2D.h"

namespace eng {

Texture2D::Texture2D(std::string name, BackendTexture backend, Renderer* renderer)
    : name_(std::move(name)), backend_(backend), renderer_(renderer) {}

Texture2D::~Texture2D() {
    if (renderer_) renderer_->releaseTexture(backend_);
}

}  // namespace eng
