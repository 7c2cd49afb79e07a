// What nodes draw through. A backend turns triangles into pixels (SDL2) or records them (tests).
// Coordinates are design points (origin bottom-left, y up); the backend maps them to its target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

class Texture2D;

/// One corner of a triangle, with its modulating colour.
struct Vertex {
    Vec2 position;  // design points, world space
    Color4B color;
    float u = 0, v = 0;  // texture coordinates in [0, 1], v down from the image's top edge
};

/// How a text sits in its dimensions, across and down.
enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

/// A text to rasterise with a system font.
struct TextSpec {
    std::string text;
    std::string fontName;  // a font file or family; empty for the default font
    float fontSize = 20;
    Size dimensions;  // zero: as wide and tall as the text needs; else wrap to the width
    TextAlign hAlign = TextAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    Color3B color = Color3B::white();
};

/// A texture owned by the backend. Opaque to nodes.
struct BackendTexture {
    void* handle = nullptr;
    int width = 0;   // pixels
    int height = 0;  // pixels
    bool valid() const { return width > 0 && height > 0; }
};

/// The drawing interface; main thread only. Screens never call it: nodes do in draw().
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame cleared to `clear`; endFrame presents (or keeps) it.
    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;

    /// Triangles of one texture (null: untextured, vertex colours only). `indices` may be empty (a plain list).
    /// Skipped while the clip rectangle in force is empty.
    void drawTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                       const std::vector<int>& indices = {});

    /// Intersects the clip in force with `worldRect` (design points) and makes it current.
    void pushClip(const Rect& worldRect);
    /// Restores the clip in force before the matching pushClip.
    void popClip();
    /// The clip in force (a zero rectangle when none, or when two clips did not meet).
    bool hasClip() const { return !clips_.empty(); }
    Rect currentClip() const { return clips_.empty() ? Rect() : clips_.back(); }
    bool clipIsEmpty() const { return !clips_.empty() && clips_.back().isEmpty(); }

    /// Loads an image file (a full path). Invalid on a missing or undecodable file.
    virtual BackendTexture loadTexture(const std::string& path) = 0;
    /// Rasterises a text; the size answered is the text's size in points.
    virtual BackendTexture renderText(const TextSpec& spec) = 0;
    /// A solid texture of the given size (the placeholder for images that failed to load).
    virtual BackendTexture makeSolidTexture(int width, int height, Color4B color) = 0;
    /// Frees a texture made by this backend and resets `texture` to invalid.
    virtual void releaseTexture(BackendTexture& texture) = 0;

protected:
    /// The backend's drawing; drawTriangles has already dropped empty and fully clipped batches.
    virtual void submitTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                                 const std::vector<int>& indices) = 0;
    /// Called whenever the clip in force changes; null when no clip is in force.
    virtual void applyClip(const Rect* clip) = 0;

private:
    std::vector<Rect> clips_;
};

}  // namespace eng
