/*
 * Draws through SDL2 into a window, or into a plain memory surface when created headless. Batches
 * arrive in submitTriangles, are mapped from design points to pixels, and go to SDL as geometry;
 * on a software renderer, axis-aligned rectangles first try the cheaper fillAsRect and copyAsRect.
 * Images, solid colours and texts end up as surfaces in adoptSurface, which makes the texture and
 * records that this renderer owns it. createHeadless or createWindow must succeed first, since
 * without renderer_ drawing and loading do nothing. The scale and viewport from recomputeViewport
 * are shared by drawing, clipping, text density and the conversions between points and pixels.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Texture2D.h"

namespace eng {
namespace {

const char* const kTag = "SdlRenderer";
const char* const kDefaultFont = "font/NanumGothicBold.ttf";
const char* const kSystemFont = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

// Keeps float noise (100.00001) from widening a rectangle that sits on whole pixels.
constexpr float kEdgeSlack = 1e-3f;

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The dot must come after the last slash: "a/b.ttf" has an extension, "fonts.d/b" has none.
bool hasExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    size_t slash = name.find_last_of('/');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Byte offsets of the code points of a UTF-8 text, plus its end.
std::vector<size_t> codePointStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point and are skipped. A one-byte letter
        // followed by a two-byte one gives the offsets 0, 1 and the end, 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

// A text that cannot be measured counts as width 0, so the line breaking below treats it as
// fitting and does not loop on it.
int textWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits `word` (wider than maxWidth) into pieces that fit, at least one code point each.
void breakLongWord(TTF_Font* font, std::string word, int maxWidth, std::vector<std::string>& lines) {
    // Each round removes at least one code point from the word, so the loop ends.
    while (textWidth(font, word) > maxWidth) {
        std::vector<size_t> starts = codePointStarts(word);
        size_t points = starts.size() - 1;
        // A single code point wider than the limit is left whole and sticks out of the line.
        if (points <= 1) break;
        // The longest prefix that fits, by bisection over code points.
        size_t lo = 1, hi = points - 1;
        while (lo < hi) {
            // Rounds up, or lo = 1 and hi = 2 would give mid = 1 for ever. With 10 code points of
            // which 4 fit, the tests are 5 (no), 3 (yes) and 4 (yes), ending at 4.
            size_t mid = (lo + hi + 1) / 2;
            if (textWidth(font, word.substr(0, starts[mid])) <= maxWidth) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        lines.push_back(word.substr(0, starts[lo]));
        word.erase(0, starts[lo]);
    }
    // The rest is added even when nothing was split off, so the caller gets at least one piece.
    lines.push_back(word);
}

// The lines of `text`: its own line breaks, then word wrapping to maxWidth pixels (0: no wrapping).
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    // With <= rather than <, a trailing line break yields a last empty line: "a\n" gives "a" and
    // "". An empty text gives one empty line, so the result has at least one entry.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        // Drops the carriage return of a Windows line ending, which would otherwise be measured
        // and drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        start = end + 1;

        if (maxWidth <= 0 || textWidth(font, paragraph) <= maxWidth) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        size_t pos = 0;
        while (pos <= paragraph.size()) {
            size_t space = paragraph.find(' ', pos);
            if (space == std::string::npos) space = paragraph.size();
            std::string word = paragraph.substr(pos, space - pos);
            pos = space + 1;
            // Spaces are put back only behind a non-empty line, so a wrapped line does not start
            // with the spaces before its first word, while double spaces within a line survive.
            std::string candidate = line.empty() ? word : line + " " + word;
            if (textWidth(font, candidate) <= maxWidth) {
                line = candidate;
                continue;
            }
            // The word does not fit behind the current line, so that line is finished and the word
            // starts afresh, cut up if it is too wide on its own.
            if (!line.empty()) lines.push_back(line);
            line.clear();
            std::vector<std::string> pieces;
            breakLongWord(font, word, maxWidth, pieces);
            // The last piece stays open as the current line, so that the following words can join
            // it.
            line = pieces.back();
            pieces.pop_back();
            lines.insert(lines.end(), pieces.begin(), pieces.end());
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// Open fonts by file and pixel size, and the files found for font names. It owns the TTF_Font
// pointers and has to be destroyed before TTF_Quit.
struct SdlRenderer::Fonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::map<std::string, std::string> resolved;  // fontName -> file
    std::set<std::string> reported;               // files that failed to open, logged once

    TTF_Font* get(const std::string& file, int pixelSize) {
        auto key = std::make_pair(file, pixelSize);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
        // insert() succeeds only the first time, so a file that fails at several sizes is logged
        // once.
        if (!font && reported.insert(file).second) {
            ENG_LOGW(kTag, "cannot open font '%s': %s", file.c_str(),
                     file.empty() ? "no font file" : TTF_GetError());
        }
        open[key] = font;  // a failure is remembered too, so it is not retried per text
        return font;
    }

    ~Fonts() {
        for (auto& entry : open) {
            // Remembered failures are null entries and have nothing to close.
            if (entry.second) TTF_CloseFont(entry.second);
        }
    }
};

SdlRenderer::SdlRenderer() = default;

SdlRenderer::~SdlRenderer() {
    destroyAll();
}

// Releases everything in order of dependence: fonts before TTF_Quit, textures and cached copies
// before the renderer, and the renderer before the surface or window it draws into. Pointers and
// flags are reset on the way, so it can run on a half-built renderer or twice in a row.
void SdlRenderer::destroyAll() {
    fonts_.reset();
    for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    opaque_.clear();
    scaledCopies_.clear();
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // The flags make sure that only what this object initialised is shut down.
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
    // Starts from nothing, so calling a create method again replaces the old target. Textures made
    // before are destroyed with it.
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
    updateOutputSize();
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    // The fill below obeys the clip, so one left over from earlier draws would leave part of the
    // old frame standing.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without blending, a clear colour with alpha replaces the old pixels instead of mixing with
    // them.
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
    // Puts back the clip removed above; with an empty stack that is the viewport itself.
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

// SDL may queue draws, so this has to run before the pixels of surface_ are read directly.
void SdlRenderer::flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void SdlRenderer::applyClip(const Rect* clip) {
    if (!renderer_) return;
    // Nothing is drawn into the letterbox bars: with or without a clip, draws stay inside the viewport.
    int vx, vy, vw, vh;
    viewportPixels(vx, vy, vw, vh);
    SDL_Rect rect{vx, vy, vw, vh};
    if (clip) {
        // The clip's top edge is its maxY in design points, which becomes the smaller y in pixels.
        Vec2 topLeft = designToPixel(Vec2(clip->minX(), clip->maxY()));
        Vec2 bottomRight = designToPixel(Vec2(clip->maxX(), clip->minY()));
        // Rounded outwards, so pixels the clip covers only in part can still be drawn, but not
        // beyond the viewport.
        int x0 = std::max(vx, static_cast<int>(std::floor(topLeft.x + kEdgeSlack)));
        int y0 = std::max(vy, static_cast<int>(std::floor(topLeft.y + kEdgeSlack)));
        int x1 = std::min(vx + vw, static_cast<int>(std::ceil(bottomRight.x - kEdgeSlack)));
        int y1 = std::min(vy + vh, static_cast<int>(std::ceil(bottomRight.y - kEdgeSlack)));
        // A clip wholly outside the viewport would give a negative size; it is cut to zero.
        rect = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        // Outward rounding can widen a clip without area: one of width 0 at pixel 10.5 would span
        // 10 to 11. It is set back to zero here.
        if (clip->isEmpty()) rect.w = rect.h = 0;
    }
    SDL_RenderSetClipRect(renderer_, &rect);
}

// Maps the vertices to pixels and picks the way to draw. The shortcuts answer false for a shape
// they cannot take, and the batch then goes through SDL_RenderGeometry.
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
    if (softwareRaster_ && (sdlTexture ? copyAsRect(sdlTexture, out, indices) : fillAsRect(out, indices))) return;
    // No indices means a null pointer and a count of 0, which SDL reads as a plain list of
    // triangles.
    int rc = SDL_RenderGeometry(renderer_, sdlTexture, out.data(), static_cast<int>(out.size()),
                                indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
    if (rc != 0) ENG_LOGD(kTag, "draw failed: %s", SDL_GetError());
}

namespace {

/// Two triangles of one colour that tile an axis-aligned rectangle (x0, y0)-(x1, y1) in pixels.
struct AxisAlignedQuad {
    // These point into the vertex list that was examined, so the quad must not outlive it. They
    // stand in order of first use, not by position.
    const SDL_Vertex* corners[4];
    float x0, y0, x1, y1;
};

// Reduces six vertex references to four distinct corners and checks that both triangles together
// cover exactly the rectangle around them. The edges in `quad` are set only on success; on false
// its content is not to be used.
bool asAxisAlignedQuad(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                       float slack, AxisAlignedQuad& quad) {
    static const std::vector<int> kPlainList{0, 1, 2, 3, 4, 5};
    const std::vector<int>& refs = indices.empty() ? kPlainList : indices;
    if (refs.size() != 6 || (indices.empty() && vertices.size() != 6)) return false;
    auto same = [slack](float a, float b) { return std::fabs(a - b) < slack; };
    const SDL_Vertex** corners = quad.corners;
    // The merged corner behind each of the six references; entries 0 to 2 are the first triangle
    // and 3 to 5 the second. Indices 0, 1, 2, 2, 1, 3 over four separate corners give just those
    // numbers.
    int cornerOf[6];
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        int ref = refs[static_cast<size_t>(i)];
        // An index outside the vertex list is refused before it is used.
        if (ref < 0 || static_cast<size_t>(ref) >= vertices.size()) return false;
        const SDL_Vertex& v = vertices[static_cast<size_t>(ref)];
        int found = -1;
        for (int c = 0; c < count; ++c) {
            if (same(corners[c]->position.x, v.position.x) && same(corners[c]->position.y, v.position.y))
                found = c;
        }
        if (found < 0) {
            // A fifth distinct position means that the shape is not a quad.
            if (count == 4) return false;
            corners[count] = &v;
            found = count++;
        }
        cornerOf[i] = found;
    }
    if (count != 4) return false;
    const SDL_Vertex& first = *corners[0];
    float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
    for (const SDL_Vertex* v : quad.corners) {
        x0 = std::min(x0, v->position.x);
        x1 = std::max(x1, v->position.x);
        y0 = std::min(y0, v->position.y);
        y1 = std::max(y1, v->position.y);
    }
    // Rectangles no wider or higher than the slack are refused, as their opposite edges could not
    // be told apart. The negated form also refuses NaN.
    if (!(x1 - x0 > slack) || !(y1 - y0 > slack)) return false;
    for (const SDL_Vertex* v : quad.corners) {
        // Each corner has to lie on an edge in both x and y, which rules out rotated and skewed
        // quads.
        if (!same(v->position.x, x0) && !same(v->position.x, x1)) return false;
        if (!same(v->position.y, y0) && !same(v->position.y, y1)) return false;
        const SDL_Color& c = v->color;
        if (c.r != first.color.r || c.g != first.color.g || c.b != first.color.b || c.a != first.color.a)
            return false;
    }
    // Both triangles must be whole (three corners each) and share a diagonal, or they do not tile the
    // rectangle.
    int shared = 0, sharedCorners[2] = {0, 0};
    for (int i = 0; i < 3; ++i) {
        // A triangle that uses one corner twice has no area and would leave half of the rectangle
        // bare.
        if (cornerOf[i] == cornerOf[(i + 1) % 3] || cornerOf[3 + i] == cornerOf[3 + (i + 1) % 3])
            return false;
        for (int j = 3; j < 6; ++j) {
            if (cornerOf[i] == cornerOf[j] && shared < 2) sharedCorners[shared++] = cornerOf[i];
        }
    }
    if (shared != 2) return false;
    const SDL_Vertex& a = *corners[sharedCorners[0]];
    const SDL_Vertex& b = *corners[sharedCorners[1]];
    // Two corners with equal x or y form a side, not a diagonal; triangles sharing a side overlap
    // and leave a part uncovered. For the indices 0, 1, 2, 2, 1, 3 the shared corners are 1 and 2,
    // which have to be opposite.
    if (same(a.position.x, b.position.x) || same(a.position.y, b.position.y)) return false;
    quad.x0 = x0;
    quad.y0 = y0;
    quad.x1 = x1;
    quad.y1 = y1;
    return true;
}

}  // namespace

// Draws an untextured rectangle of one colour as a plain fill. At alpha 255 replacing gives the
// same result as blending. False means that nothing was filled, and the caller uses geometry.
bool SdlRenderer::fillAsRect(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    AxisAlignedQuad quad;
    if (!asAxisAlignedQuad(vertices, indices, kEdgeSlack, quad)) return false;
    const SDL_Color& c = quad.corners[0]->color;
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect rect{quad.x0, quad.y0, quad.x1 - quad.x0, quad.y1 - quad.y0};
    return SDL_RenderFillRectF(renderer_, &rect) == 0;
}

// Draws a textured rectangle as a copy, which needs an upright or mirrored texture and source
// edges on whole texels. True means that the batch is dealt with, even if it was too thin to draw;
// false sends the caller to the geometry path.
bool SdlRenderer::copyAsRect(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                             const std::vector<int>& indices) {
    AxisAlignedQuad quad;
    if (!asAxisAlignedQuad(vertices, indices, kEdgeSlack, quad)) return false;
    auto same = [](float a, float b) { return std::fabs(a - b) < kEdgeSlack; };
    const float x0 = quad.x0, y0 = quad.y0, x1 = quad.x1, y1 = quad.y1;
    const SDL_Vertex& first = *quad.corners[0];
    // u must follow x and v follow y.
    float u0 = NAN, u1 = NAN, v0 = NAN, v1 = NAN;
    // NAN marks an edge not seen yet: the first corner on it sets the value and the second has to
    // agree. In a texture turned by 90 degrees the two left corners have different u, so it is
    // refused.
    auto pin = [&same](float& slot, float value) {
        if (std::isnan(slot)) slot = value;
        return same(slot, value);
    };
    for (const SDL_Vertex* v : quad.corners) {
        bool left = same(v->position.x, x0), top = same(v->position.y, y0);
        if (!pin(left ? u0 : u1, v->tex_coord.x) || !pin(top ? v0 : v1, v->tex_coord.y)) return false;
    }

    int tw = 0, th = 0;
    // The size is asked of SDL because the width and height in a BackendTexture are points, and a
    // text's texture may have more pixels than that.
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    float sx0 = std::min(u0, u1) * tw, sx1 = std::max(u0, u1) * tw;
    float sy0 = std::min(v0, v1) * th, sy1 = std::max(v0, v1) * th;
    auto whole = [](float x) { return std::fabs(x - std::round(x)) < 0.01f; };
    // The source rectangle holds whole numbers. In a texture 64 wide, u = 0.25 is texel 16 and
    // passes, while u = 0.3 is 19.2 and goes to the geometry path.
    if (!whole(sx0) || !whole(sx1) || !whole(sy0) || !whole(sy1)) return false;
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                 static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    if (src.w <= 0 || src.h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    // The source was taken with min and max, so a mirrored texture has to be turned back through
    // the flip flags.
    if (u0 > u1) flip |= SDL_FLIP_HORIZONTAL;
    if (v0 > v1) flip |= SDL_FLIP_VERTICAL;
    // Both edges on whole pixels, each taken down on its own: the copy would truncate origin and size
    // apart, so quads that meet (the pieces of a scale-9 panel) could leave a one-pixel gap between them.
    const float left = std::floor(x0), top = std::floor(y0);
    // Pieces from 0 to 10.6 and from 10.6 to 20.3 become 0 to 10 and 10 to 20, which still meet.
    // Truncating the second one's width of 9.7 to 9 would end it at 19, short of a neighbour
    // starting at 20.
    SDL_FRect dst{left, top, std::floor(x1) - left, std::floor(y1) - top};
    if (dst.w <= 0 || dst.h <= 0) return true;  // within one pixel column or row: nothing to draw
    // An opaque rectangle drawn at full opacity replaces what is below: no blending needed.
    auto mask = opaque_.find(texture);
    // Asked before src may be changed below, because the mask describes the original texture and
    // not a scaled copy.
    const bool replace = first.color.a == 255 && mask != opaque_.end() && mask->second->isOpaque(src);
    // A scaling drawn again and again is scaled once and then copied at its size.
    SDL_Texture* drawn = texture;
    const int dstW = static_cast<int>(dst.w), dstH = static_cast<int>(dst.h);
    // Mirrored copies are left out, since scaled() takes no flip. Those, and sizes for which it
    // answers null, are scaled by SDL during the copy.
    if (flip == SDL_FLIP_NONE && (dstW != src.w || dstH != src.h)) {
        if (SDL_Texture* sized = scaledCopies_.scaled(renderer_, texture, src, dstW, dstH)) {
            drawn = sized;
            // The scaled texture holds only the wanted part, so all of it is now the source.
            src = SDL_Rect{0, 0, dstW, dstH};
        }
    }
    SDL_SetTextureColorMod(drawn, first.color.r, first.color.g, first.color.b);
    SDL_SetTextureAlphaMod(drawn, first.color.a);
    if (replace) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_NONE);
    int rc = SDL_RenderCopyExF(renderer_, drawn, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Put back because the texture may be drawn translucent next time.
    if (replace) SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    // The modulation is taken when the copy is queued; leave the texture neutral for geometry draws.
    SDL_SetTextureColorMod(drawn, 255, 255, 255);
    SDL_SetTextureAlphaMod(drawn, 255);
    return rc == 0;
}

// Takes over `surface` in every case: the scaling cache keeps it on a software renderer, otherwise
// it is freed here, also when no texture could be made. The size in points is passed separately
// because texts are rasterised with more pixels than points.
BackendTexture SdlRenderer::adoptSurface(SDL_Surface* surface, int pointsWide, int pointsHigh) {
    BackendTexture out;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture && softwareRaster_) {
        opaque_[texture] = std::make_unique<OpaqueMask>(surface);
        scaledCopies_.keepSource(texture, surface);  // its pixels, for scaled copies
    } else {
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        ENG_LOGW(kTag, "cannot create a texture: %s", SDL_GetError());
        return out;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Membership in this set is what lets submitTriangles draw a handle and releaseTexture destroy
    // it.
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
        // The mask and the scaled copies are keyed by the texture's address, which SDL may give to
        // a later texture, so they have to go along with it.
        opaque_.erase(handle);
        scaledCopies_.forget(handle);
        SDL_DestroyTexture(handle);
    }
    texture = BackendTexture();
}

// A path to an existing file wins, then the names tried through FileUtils, then the two fallback
// fonts. The name "Gothic" is tried as "Gothic", "Gothic.ttf", "font/Gothic" and
// "font/Gothic.ttf". An absolute path that does not exist goes straight to the fallbacks. An empty
// answer means that no font was found.
std::string SdlRenderer::resolveFontFile(const std::string& fontName) {
    FileUtils& files = FileUtils::instance();
    if (!fontName.empty()) {
        if (isRegularFile(fontName)) return fontName;
        if (fontName[0] != '/') {
            std::vector<std::string> candidates{fontName};
            if (!hasExtension(fontName)) candidates.push_back(fontName + ".ttf");
            candidates.push_back("font/" + fontName);
            if (!hasExtension(fontName)) candidates.push_back("font/" + fontName + ".ttf");
            for (const std::string& name : candidates) {
                std::string path = files.fullPathForFilename(name);
                if (!path.empty()) return path;
            }
        }
    }
    std::string path = files.fullPathForFilename(kDefaultFont);
    if (!path.empty()) return path;
    return isRegularFile(kSystemFont) ? kSystemFont : "";
}

// Lays out the lines in pixels, renders each to its own surface, puts them together in one
// transparent box and hands that to adoptSurface. Empty texts, sizes that are not positive and
// fonts that cannot be opened give an invalid texture.
BackendTexture SdlRenderer::renderText(const TextSpec& spec) {
    if (!renderer_ || spec.text.empty() || !(spec.fontSize > 0)) return BackendTexture();
    auto known = fonts_->resolved.find(spec.fontName);
    if (known == fonts_->resolved.end()) {
        // The result is remembered even if empty, so the file search runs once per font name until
        // destroyAll().
        known = fonts_->resolved.emplace(spec.fontName, resolveFontFile(spec.fontName)).first;
    }
    // Rasterised at the target's density so text stays sharp in a large window; sizes are answered in points.
    const float density = std::max(1.0f, scale_);
    int pixelSize = std::max(1, static_cast<int>(std::lround(spec.fontSize * density)));
    TTF_Font* font = fonts_->get(known->second, pixelSize);
    if (!font) return BackendTexture();

    const Size& dims = spec.dimensions;
    int wrapWidth = dims.width > 0 ? std::max(1, static_cast<int>(std::floor(dims.width * density))) : 0;
    std::vector<std::string> lines = layoutLines(font, spec.text, wrapWidth);

    SDL_Color color{spec.color.r, spec.color.g, spec.color.b, 255};
    std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
    int textW = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Empty lines keep a null surface but still take up their line's height.
        if (lines[i].empty()) continue;
        rendered[i] = TTF_RenderUTF8_Blended(font, lines[i].c_str(), color);
        if (rendered[i]) textW = std::max(textW, rendered[i]->w);
    }
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    // The last line counts with the font height and those before it with the line skip: three
    // lines with skip 36 and height 34 take 2 * 36 + 34 = 106.
    const int textH = static_cast<int>(lines.size() - 1) * lineSkip + TTF_FontHeight(font);
    auto freeLines = [&rendered] {
        for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    };
    // With no visible glyphs and no fixed width there is no box to make. With a fixed width a
    // blank texture of that size is still made.
    if (textW <= 0 && dims.width <= 0) {
        freeLines();
        return BackendTexture();
    }

    int boxW = dims.width > 0 ? std::max(1, static_cast<int>(std::lround(dims.width * density))) : textW;
    int boxH = dims.height > 0 ? std::max(1, static_cast<int>(std::lround(dims.height * density))) : textH;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        freeLines();
        return BackendTexture();
    }
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 0));
    int top = 0;
    // Negative when the text is taller than its box; the blit then cuts off what lies outside. A
    // text of 60 centred in 40 starts at -10 and loses 10 at each end.
    if (spec.vAlign == TextVAlign::Center) top = (boxH - textH) / 2;
    if (spec.vAlign == TextVAlign::Bottom) top = boxH - textH;
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* line = rendered[i];
        if (!line) continue;
        int x = 0;
        if (spec.hAlign == TextAlign::Center) x = (boxW - line->w) / 2;
        if (spec.hAlign == TextAlign::Right) x = boxW - line->w;
        SDL_Rect dst{x, top + static_cast<int>(i) * lineSkip, line->w, line->h};
        // Copied, not blended: blending onto the transparent target would darken the glyph edges.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, target, &dst);
    }
    freeLines();

    // Back to points: a given dimension is only rounded, a measured one is rounded up so the text
    // is not squeezed. At a density of 1.5, 151 pixels become 101 points, and the slack keeps 150
    // at 100.
    int pointsW = dims.width > 0 ? static_cast<int>(std::lround(dims.width))
                                 : static_cast<int>(std::ceil(boxW / density - kEdgeSlack));
    int pointsH = dims.height > 0 ? static_cast<int>(std::lround(dims.height))
                                  : static_cast<int>(std::ceil(boxH / density - kEdgeSlack));
    return adoptSurface(target, std::max(1, pointsW), std::max(1, pointsH));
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
