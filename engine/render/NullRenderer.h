// A renderer that draws nothing and records every draw call, for tests and benchmarks.
#pragma once

#include "engine/render/Renderer.h"

namespace eng {

class NullRenderer : public Renderer {
public:
    /// One recorded drawTriangles call.
    struct DrawCall {
        std::string texture;  // the texture's name; "" for untextured triangles
        Rect bounds;          // bounding box of the vertices, design points
        Color4B color;        // colour of the first vertex
        bool clipped = false; // a clip was in force
        Rect clip;            // the clip in force
        size_t vertexCount = 0;
    };

    /// Clears the recorded calls. Textures are sized but have no pixels: images by their PNG header, texts
    /// by estimateTextSize.
    void beginFrame(Color4B clear) override;
    void endFrame() override { ++frames_; }
    BackendTexture loadTexture(const std::string& path) override;
    BackendTexture renderText(const TextSpec& spec) override;
    BackendTexture makeSolidTexture(int width, int height, Color4B color) override;
    void releaseTexture(BackendTexture& texture) override { texture = BackendTexture(); }

    /// Draw calls since the last beginFrame.
    const std::vector<DrawCall>& calls() const { return calls_; }
    /// Every text rasterised since the renderer was made, and the frames ended.
    const std::vector<std::string>& texts() const { return texts_; }
    int frames() const { return frames_; }
    /// When false, draws are counted but not recorded (benchmarks).
    void setRecording(bool on) { recording_ = on; }
    /// Draw calls since the last beginFrame, recorded or not.
    size_t callCount() const { return callCount_; }

    /// Width and height of a PNG from its header; false when the file is missing or not a PNG.
    static bool readPngSize(const std::string& path, int& width, int& height);
    /// The text metrics the null backend assumes: 0.6 em per character, 1.25 em per line.
    static Size estimateTextSize(const TextSpec& spec);

protected:
    void submitTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                         const std::vector<int>& indices) override;
    void applyClip(const Rect*) override {}

private:
    std::vector<DrawCall> calls_;
    std::vector<std::string> texts_;
    int frames_ = 0;
    bool recording_ = true;
    size_t callCount_ = 0;
};

}  // namespace eng
