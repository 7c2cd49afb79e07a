// The SDL2 backend of Renderer: a resizable window, or an offscreen software surface for headless runs,
// tests and screenshots. The design area (640 x 960 points for the game) is shown whole: scaled
// uniformly to fit the target and centred, with black bars on the sides left over (show-all).
//
// Design points map to target pixels as x_px = vp.x + x * s, y_px = vp.y + (design.height - y) * s,
// where vp is viewport() and s is scale(); this is the inverse of Director::convertFrameToDesign when the
// Director's frame size is pixelSize(). Nothing is drawn into the bars: every draw is clipped to the
// viewport.
//
// Textures are SDL_Textures owned by this renderer: release them (Texture2D does, through
// releaseTexture) before the renderer goes away.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Renderer.h"
#include "engine/render/sdl/CanvasImage.h"
#include "engine/render/sdl/OpaqueMask.h"
#include "engine/render/sdl/ScaledCopyCache.h"
#include "engine/render/sdl/SoftwareCanvas.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

/// Main thread only; SDL video and SDL_ttf are started by the first create and shut down by the destructor.
class SdlRenderer : public Renderer {
  public:
    SdlRenderer();
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Opens a resizable window of `initialPixelSize`. False (and one Error line) when no window can be made.
    bool createWindow(const std::string& title, Size initialPixelSize, Size designSize = Size(640, 960));
    /// An offscreen RGBA target of `pixelSize`; needs no display. Either create replaces the target made
    /// before, and the textures made for it.
    bool createHeadless(Size pixelSize, Size designSize = Size(640, 960));
    /// Whether a target exists, and whether it is the offscreen one.
    bool isOpen() const { return renderer_ != nullptr; }
    bool isHeadless() const { return surface_ != nullptr; }

    /// Re-reads the window's drawable size and recomputes the viewport; true when the size changed.
    /// beginFrame calls it too, so a resize shows on the next frame even if the host does not call it.
    bool updateOutputSize();
    /// The target's size in pixels (pass it to Director::setFrameSize).
    Size pixelSize() const { return pixelSize_; }
    Size designSize() const { return design_; }
    /// Where the design area sits in the target, in pixels from the top-left corner.
    Rect viewport() const { return viewport_; }
    /// Pixels per design point.
    float scale() const { return scale_; }
    /// The mapping above and its inverse.
    Vec2 designToPixel(Vec2 point) const;
    Vec2 pixelToDesign(Vec2 pixel) const;
    /// A mouse position in window coordinates as a target pixel (they differ on high-density displays).
    Vec2 windowPointToPixel(Vec2 windowPoint) const;

    /// The window (null headless), for the host's event handling.
    SDL_Window* window() const { return window_; }

    void beginFrame(Color4B clear) override;
    void endFrame() override;

    BackendTexture loadTexture(const std::string& path) override;
    /// Blended text in the requested colour. With dimensions the texture is that box (width: wrapped and
    /// aligned per line; height: aligned vertically, clipped); without, it is as large as the text.
    BackendTexture renderText(const TextSpec& spec) override;
    BackendTexture makeSolidTexture(int width, int height, Color4B color) override;
    void releaseTexture(BackendTexture& texture) override;
    /// Textures made by this renderer and not released yet.
    size_t liveTextureCount() const { return textures_.size(); }

    /// Writes the current frame as a PNG; false (and one Warn line) when it cannot.
    bool saveScreenshot(const std::string& pngPath);
    /// A pixel of the current frame (top-left origin); transparent black outside the target.
    Color4B readPixel(int x, int y);

    /// Headless, textured quads are drawn by this renderer's own copy and triangle loops (the same pixels,
    /// several times faster); false hands them to SDL's software renderer instead, to compare the two.
    void setOwnRaster(bool own) { ownRaster_ = own; }

    /// The font file a TextSpec::fontName stands for: the name as a file, as a resource name, as
    /// "font/<name>[.ttf]", else the game's default font. "" when not even the default exists.
    static std::string resolveFontFile(const std::string& fontName);

  protected:
    void submitTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                         const std::vector<int>& indices) override;
    void applyClip(const Rect* clip) override;

  private:
    struct Fonts;

    bool initCommon(Size designSize);
    void recomputeViewport();
    void flush();
    /// Applies the clip in force again (after the render target changed, which drops it).
    void reapplyClip();
    /// The pixel rectangle (x, y, w, h) covered by the viewport, rounded outward.
    void viewportPixels(int& x, int& y, int& w, int& h) const;
    /// The current frame as a new RGBA32 surface (the caller frees it); null on failure.
    SDL_Surface* captureFrame();
    /// An untextured axis-aligned rectangle of one colour, filled as a rectangle (the software rasteriser
    /// is many times slower on triangles); false when the triangles are not such a rectangle.
    bool fillAsRect(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    /// The software rasteriser maps texture coordinates onto one texel too few: textured quads that are
    /// axis-aligned rectangles go through a texture copy instead, which is exact. False: not such a quad.
    bool copyAsRect(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                    const std::vector<int>& indices);
    /// A copy (see copyAsRect) drawn by the canvas; false when it is not one the canvas takes.
    bool copyOnCanvas(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                      const SDL_Color& color);
    /// Textured triangles of one colour that are not an axis-aligned rectangle (rotated or sheared quads),
    /// drawn by the canvas; false when they are something else.
    bool drawTurnedOnCanvas(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                            const std::vector<int>& indices);
    /// Whether this frame is drawn by the canvas (headless, software target), and what it needs first:
    /// SDL's queued draws carried out, so that the two keep their order.
    bool canvasDraws() const { return ownRaster_ && surface_ != nullptr && softwareRaster_; }
    void syncCanvas();
    /// Before a draw is handed to SDL: what the canvas holds back is written first, so the two keep their
    /// order.
    void queueSdl();
    BackendTexture adoptSurface(SDL_Surface* surface, int pointsWide, int pointsHigh);
    void destroyAll();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Texture* frame_ = nullptr;    // window mode: the frame is drawn here, then copied to the window
    bool videoInit_ = false;
    bool ttfInit_ = false;
    bool softwareRaster_ = false;
    Size design_{640, 960};
    Size pixelSize_;
    Rect viewport_;
    float scale_ = 1;
    std::unordered_set<SDL_Texture*> textures_;
    // Software raster only: the opaque pixels of each texture, so opaque copies skip blending.
    std::unordered_map<SDL_Texture*, std::unique_ptr<OpaqueMask>> opaque_;
    // Software raster only: repeated scaled copies, scaled once.
    ScaledCopyCache scaledCopies_;
    // Headless only: the pixels of each texture, and the drawing that reads them.
    std::unordered_map<SDL_Texture*, std::unique_ptr<CanvasImage>> images_;
    SoftwareCanvas canvas_;
    bool ownRaster_ = true;
    bool sdlQueued_ = false;  // SDL holds draws not carried out yet
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace eng
