#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRendererDetail.h"
#include "engine/scene/Texture2D.h"

namespace eng {

using sdl_detail::kEdgeSlack;
using sdl_detail::kTag;

SdlRenderer::SdlRenderer() = default;

SdlRenderer::~SdlRenderer() {
    destroyAll();
}

void SdlRenderer::destroyAll() {
    fonts_.reset();
    for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    opaque_.clear();
    images_.clear();
    scaledCopies_.clear();
    canvas_.setTarget(nullptr);
    sdlQueued_ = false;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ttfInit_) TTF_Quit();
    ttfInit_ = false;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
}

// The set-up both create methods share. It needs renderer_ to exist already; on failure it cleans
// up nothing, and the caller runs destroyAll().
bool SdlRenderer::initCommon(Size designSize) {
    design_ = designSize;
    // A design size without area would make recomputeViewport divide by zero, so a default takes
    // its place.
    if (design_.width <= 0 || design_.height <= 0) design_ = Size(640, 960);
    if (TTF_Init() != 0) {
        ENG_LOGE(kTag, "SDL_ttf init failed: %s", TTF_GetError());
        return false;
    }
    ttfInit_ = true;
    fonts_ = std::make_unique<Fonts>();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Decides whether submitTriangles tries the rectangle shortcuts and whether adoptSurface keeps
    // pixels for them.
    softwareRaster_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    recomputeViewport();
    return true;
}

bool SdlRenderer::createHeadless(Size pixelSize, Size designSize) {
    destroyAll();
    int w = std::max(1, static_cast<int>(std::lround(pixelSize.width)));
    int h = std::max(1, static_cast<int>(std::lround(pixelSize.height)));
    // The software renderer draws into a plain surface: no video subsystem, no display.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        ENG_LOGE(kTag, "cannot create an offscreen %dx%d target: %s", w, h, SDL_GetError());
        destroyAll();
        return false;
    }
    pixelSize_ = Size(static_cast<float>(w), static_cast<float>(h));
    canvas_.setTarget(surface_);
    if (!initCommon(designSize)) {
        destroyAll();
        return false;
    }
    return true;
}

bool SdlRenderer::createWindow(const std::string& title, Size initialPixelSize, Size designSize) {
    destroyAll();
    // If the video subsystem is already running, videoInit_ stays false and destroyAll leaves it
    // running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            ENG_LOGE(kTag, "no video: %s", SDL_GetError());
            return false;
        }
        videoInit_ = true;
    }
    int w = std::max(1, static_cast<int>(std::lround(initialPixelSize.width)));
    int h = std::max(1, static_cast<int>(std::lround(initialPixelSize.height)));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        ENG_LOGE(kTag, "cannot open a window: %s", SDL_GetError());
        destroyAll();
        return false;
    }
    // SDL reads this hint when a texture is created, so it is set before the first one. "1" asks
    // for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // The software renderer is the fallback where no accelerated one with render targets can be
    // made.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        ENG_LOGE(kTag, "cannot create a renderer for the window: %s", SDL_GetError());
        destroyAll();
        return false;
    }
    if (!initCommon(designSize)) {
        destroyAll();
        return false;
    }
    // The requested size is in window units; on a high-density display the real output may have
    // more pixels, so it is asked for here.
    updateOutputSize();
    return true;
}

// Brings the pixel size, viewport and frame texture in line with the window. beginFrame calls it,
// so a resize takes effect with the next frame. Returns true only when the size changed; a
// headless target has no window and answers false at once.
bool SdlRenderer::updateOutputSize() {
    if (!window_ || !renderer_) return false;
    // The output size answers the render target's size while one is set: ask with the window as target.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (target) SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    int rc = SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (target) SDL_SetRenderTarget(renderer_, target);
    if (target) reapplyClip();  // switching targets drops the clip
    if (rc != 0 || w <= 0 || h <= 0) return false;
    bool changed = static_cast<int>(pixelSize_.width) != w || static_cast<int>(pixelSize_.height) != h;
    // An unchanged size still goes on when the frame texture is missing although targets are
    // supported, as on a first call that finds the size already right.
    if (!changed && (frame_ || !SDL_RenderTargetSupported(renderer_))) return false;
    pixelSize_ = Size(static_cast<float>(w), static_cast<float>(h));
    recomputeViewport();
    // Frames are drawn into a texture so that a screenshot can read the last frame after it was presented.
    if (frame_) {
        // The texture is taken off the renderer before it is destroyed, as it may be the current
        // target.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    if (SDL_RenderTargetSupported(renderer_)) {
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (frame_) {
            // The finished frame replaces the window's content, so its alpha must not blend when
            // endFrame copies it.
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
            SDL_SetRenderTarget(renderer_, frame_);
            // A new target texture has undefined content; clearing it gives a read before the
            // first frame a defined result.
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    reapplyClip();
    return changed;
}

void SdlRenderer::recomputeViewport() {
    // The smaller ratio fits the whole design area and centres it. A 640x960 design in 1280x1440
    // pixels gets min(2, 1.5) = 1.5, a 960x1440 viewport and bars of (1280 - 960) / 2 = 160 pixels
    // at each side.
    scale_ = std::min(pixelSize_.width / design_.width, pixelSize_.height / design_.height);
    // Written as a negation so that NaN is caught too; pixelToDesign divides by this scale.
    if (!(scale_ > 0)) scale_ = 1;
    float w = design_.width * scale_, h = design_.height * scale_;
    viewport_ = Rect((pixelSize_.width - w) / 2, (pixelSize_.height - h) / 2, w, h);
}

// Flips the y axis, since design points count up from the bottom and pixels down from the top.
// With a scale of 1.5, a side bar of 160 and a design height of 960, the point (320, 480) lands on
// (640, 720).
Vec2 SdlRenderer::designToPixel(Vec2 point) const {
    return Vec2(viewport_.minX() + point.x * scale_, viewport_.minY() + (design_.height - point.y) * scale_);
}

// The exact inverse of designToPixel; points in the bars come out beyond the design area.
Vec2 SdlRenderer::pixelToDesign(Vec2 pixel) const {
    return Vec2((pixel.x - viewport_.minX()) / scale_,
                design_.height - (pixel.y - viewport_.minY()) / scale_);
}

// Window coordinates and pixels differ on high-density displays: in a window 640 units wide with
// 1280 pixels, x = 100 becomes 200. Without a window the point is already in pixels.
Vec2 SdlRenderer::windowPointToPixel(Vec2 windowPoint) const {
    if (!window_) return windowPoint;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return windowPoint;
    return Vec2(windowPoint.x * pixelSize_.width / ww, windowPoint.y * pixelSize_.height / wh);
}

// The smallest whole-pixel rectangle around the viewport, cut to the target. With the slack a left
// edge of 99.9995 counts as 100 instead of 99, and a right edge of 540.0004 as 540 instead of 541.
void SdlRenderer::viewportPixels(int& x, int& y, int& w, int& h) const {
    int x0 = static_cast<int>(std::floor(viewport_.minX() + kEdgeSlack));
    int y0 = static_cast<int>(std::floor(viewport_.minY() + kEdgeSlack));
    int x1 = static_cast<int>(std::ceil(viewport_.maxX() - kEdgeSlack));
    int y1 = static_cast<int>(std::ceil(viewport_.maxY() - kEdgeSlack));
    x = std::max(0, x0);
    y = std::max(0, y0);
    w = std::min(static_cast<int>(pixelSize_.width), x1) - x;
    h = std::min(static_cast<int>(pixelSize_.height), y1) - y;
}

void SdlRenderer::beginFrame(Color4B clear) {
    if (!renderer_) return;
    canvas_.resolve();
    updateOutputSize();
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect area;
    viewportPixels(area.x, area.y, area.w, area.h);
    // The bars are black; when there are none the fill below covers every pixel on its own.
    const bool bars = area.x > 0 || area.y > 0 || area.x + area.w < static_cast<int>(pixelSize_.width) ||
                      area.y + area.h < static_cast<int>(pixelSize_.height);
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    sdlQueued_ = true;
    reapplyClip();
}

// Sets the clip on top of the stack again after a change of target or a reset has disturbed SDL's
// own.
void SdlRenderer::reapplyClip() {
    Rect clip = currentClip();
    applyClip(hasClip() ? &clip : nullptr);
}

void SdlRenderer::endFrame() {
    if (!renderer_) return;
    // A headless target has nothing to present: the queued draws are carried out on the surface
    // and the scaled copies grow one frame older.
    if (surface_) {
        flush();
        scaledCopies_.endFrame();
        return;
    }
    if (frame_) {
        // Null selects the window itself, which gets a copy of the finished frame.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        // Back to the frame texture, so reads and the next frame see it.
        SDL_SetRenderTarget(renderer_, frame_);
        reapplyClip();
    } else {
        SDL_RenderPresent(renderer_);
    }
}

void SdlRenderer::flush() {
    canvas_.resolve();
    if (renderer_) SDL_RenderFlush(renderer_);
    sdlQueued_ = false;
}

void SdlRenderer::queueSdl() {
    canvas_.resolve();  // the canvas's waiting fills come before what SDL draws next
    sdlQueued_ = true;
}

void SdlRenderer::syncCanvas() {
    if (sdlQueued_) flush();
}

void SdlRenderer::applyClip(const Rect* clip) {
    if (!renderer_) return;
    // Nothing is drawn into the letterbox bars: with or without a clip, draws stay inside the viewport.
    int vx, vy, vw, vh;
    viewportPixels(vx, vy, vw, vh);
    SDL_Rect rect{vx, vy, vw, vh};
    if (clip) {
        Vec2 topLeft = designToPixel(Vec2(clip->minX(), clip->maxY()));
        Vec2 bottomRight = designToPixel(Vec2(clip->maxX(), clip->minY()));
        int x0 = std::max(vx, static_cast<int>(std::floor(topLeft.x + kEdgeSlack)));
        int y0 = std::max(vy, static_cast<int>(std::floor(topLeft.y + kEdgeSlack)));
        int x1 = std::min(vx + vw, static_cast<int>(std::ceil(bottomRight.x - kEdgeSlack)));
        int y1 = std::min(vy + vh, static_cast<int>(std::ceil(bottomRight.y - kEdgeSlack)));
        rect = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (clip->isEmpty()) rect.w = rect.h = 0;
    }
    SDL_RenderSetClipRect(renderer_, &rect);
    canvas_.setClip(rect);
}

void SdlRenderer::submitTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                                  const std::vector<int>& indices) {
    if (!renderer_) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = static_cast<SDL_Texture*>(texture->backend().handle);
        // A texture without pixels here (measured only, or from another renderer) draws nothing.
        if (!sdlTexture || textures_.count(sdlTexture) == 0) return;
    }
    std::vector<SDL_Vertex> out(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        Vec2 p = designToPixel(v.position);
        out[i].position = SDL_FPoint{p.x, p.y};
        out[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out[i].tex_coord = SDL_FPoint{v.u, v.v};
    }
    if (softwareRaster_ && (sdlTexture ? copyAsRect(sdlTexture, out, indices) : fillAsRect(out, indices)))
        return;
    if (sdlTexture && canvasDraws() && drawTurnedOnCanvas(sdlTexture, out, indices)) return;
    queueSdl();
    int rc = SDL_RenderGeometry(renderer_, sdlTexture, out.data(), static_cast<int>(out.size()),
                                indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    if (rc != 0) ENG_LOGD(kTag, "draw failed: %s", SDL_GetError());
}

// A texture of the software renderer holding `surface`'s pixels, and a surface that reads the texture's
// own pixels (no copy of them; it must go before the texture does). Null on failure; `surface` stays
// the caller's.
static SDL_Texture* softwareTextureOf(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Surface** view) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    // A streaming texture of the software renderer locks to its own pixel store, which stays put.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, rgba->w, rgba->h);
    void* pixels = nullptr;
    int pitch = 0;
    *view = nullptr;
    if (texture && SDL_UpdateTexture(texture, nullptr, rgba->pixels, rgba->pitch) == 0 &&
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        SDL_UnlockTexture(texture);
        *view =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, rgba->w, rgba->h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    }
    if (rgba != surface) SDL_FreeSurface(rgba);
    if (!*view) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

BackendTexture SdlRenderer::adoptSurface(SDL_Surface* surface, int pointsWide, int pointsHigh) {
    BackendTexture out;
    // On the software path the texture's pixels are the only decoded copy: the canvas, the opaque mask and
    // the scaled copies read them in place, and the decoded surface goes.
    SDL_Surface* view = nullptr;
    SDL_Texture* texture = softwareRaster_ ? softwareTextureOf(renderer_, surface, &view) : nullptr;
    if (texture) {
        SDL_FreeSurface(surface);
        opaque_[texture] = std::make_unique<OpaqueMask>(view);
        if (surface_) images_[texture] = std::make_unique<CanvasImage>(view);
        scaledCopies_.keepSource(texture, view);  // takes the view
    } else {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        ENG_LOGW(kTag, "cannot create a texture: %s", SDL_GetError());
        return out;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures_.insert(texture);
    out.handle = texture;
    out.width = pointsWide;
    out.height = pointsHigh;
    return out;
}

BackendTexture SdlRenderer::loadTexture(const std::string& path) {
    if (!renderer_ || path.empty()) return BackendTexture();
    SDL_Surface* image = IMG_Load(path.c_str());
    if (!image) {
        ENG_LOGD(kTag, "cannot decode '%s': %s", path.c_str(), IMG_GetError());
        return BackendTexture();
    }
    int w = image->w, h = image->h;
    if (w <= 0 || h <= 0) {
        SDL_FreeSurface(image);
        return BackendTexture();
    }
    // One image pixel counts as one design point.
    return adoptSurface(image, w, h);
}

BackendTexture SdlRenderer::makeSolidTexture(int width, int height, Color4B color) {
    if (!renderer_ || width <= 0 || height <= 0) return BackendTexture();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return BackendTexture();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    return adoptSurface(surface, width, height);
}

void SdlRenderer::releaseTexture(BackendTexture& texture) {
    auto* handle = static_cast<SDL_Texture*>(texture.handle);
    // Handles this renderer no longer owns (made before a re-create, or elsewhere) are left alone.
    if (handle && textures_.erase(handle) > 0) {
        opaque_.erase(handle);
        images_.erase(handle);
        scaledCopies_.forget(handle);
        SDL_DestroyTexture(handle);
    }
    texture = BackendTexture();
}

// Returns a new RGBA32 surface that the caller has to free, or null on failure.
SDL_Surface* SdlRenderer::captureFrame() {
    if (!renderer_) return nullptr;
    if (surface_) {
        flush();
        return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    }
    int w = static_cast<int>(pixelSize_.width), h = static_cast<int>(pixelSize_.height);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // Reads the current target. With a frame texture that is the last frame, because endFrame
    // makes it the target again after presenting.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool SdlRenderer::saveScreenshot(const std::string& pngPath) {
    SDL_Surface* frame = captureFrame();
    if (!frame) {
        ENG_LOGW(kTag, "screenshot '%s' failed: %s", pngPath.c_str(),
                 renderer_ ? SDL_GetError() : "no target");
        return false;
    }
    int rc = IMG_SavePNG(frame, pngPath.c_str());
    SDL_FreeSurface(frame);
    if (rc != 0) {
        ENG_LOGW(kTag, "screenshot '%s' failed: %s", pngPath.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

// x and y are pixels counted from the top left corner. Positions outside the target, and failed
// reads, give transparent black.
Color4B SdlRenderer::readPixel(int x, int y) {
    Color4B out(0, 0, 0, 0);
    if (!renderer_ || x < 0 || y < 0 || x >= static_cast<int>(pixelSize_.width) ||
        y >= static_cast<int>(pixelSize_.height))
        return out;
    if (surface_) {
        // Draws still in SDL's queue would be missing from the surface.
        flush();
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        // Reading a whole Uint32 fits because createHeadless makes the surface with 32 bits per
        // pixel.
        Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        SDL_GetRGBA(pixel, surface_->format, &out.r, &out.g, &out.b, &out.a);
        return out;
    }
    SDL_Rect rect{x, y, 1, 1};
    uint8_t bytes[4] = {0, 0, 0, 0};  // RGBA32 is R, G, B, A in memory order
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, bytes, 4) == 0) {
        out = Color4B(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    return out;
}

}  // namespace eng
