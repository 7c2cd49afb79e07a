#include "engine/render/NullRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scene/Texture2D.h"

namespace eng {

void NullRenderer::beginFrame(Color4B) {
    calls_.clear();
    callCount_ = 0;
}

void NullRenderer::submitTriangles(const Texture2D* texture, const std::vector<Vertex>& vertices,
                                   const std::vector<int>&) {
    // Counted before the recording check, so callCount() includes draws that leave no DrawCall.
    ++callCount_;
    if (!recording_) return;
    DrawCall call;
    call.texture = texture ? texture->name() : "";
    // vertices[0] exists because drawTriangles drops empty batches before it calls here.
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    call.bounds = Rect(x0, y0, x1 - x0, y1 - y0);
    call.color = vertices[0].color;
    call.clipped = hasClip();
    call.clip = currentClip();
    call.vertexCount = vertices.size();
    calls_.push_back(call);
}

bool NullRenderer::readPngSize(const std::string& path, int& width, int& height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char header[24];
    size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < sizeof header || std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [](const unsigned char* p) {
        // Big-endian: the bytes 00 00 02 80 give 2 * 256 + 128 = 640.
        return static_cast<int>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
    };
    width = be32(header + 16);
    height = be32(header + 20);
    return width > 0 && height > 0;
}

BackendTexture NullRenderer::loadTexture(const std::string& path) {
    BackendTexture t;
    if (!readPngSize(path, t.width, t.height)) return BackendTexture();
    return t;
}

Size NullRenderer::estimateTextSize(const TextSpec& spec) {
    size_t lines = 1, longest = 0, current = 0;
    for (size_t i = 0; i < spec.text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(spec.text[i]);
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((c & 0xC0) != 0x80) {  // count code points, not UTF-8 continuation bytes
            ++current;
        }
    }
    longest = std::max(longest, current);
    float w = static_cast<float>(longest) * spec.fontSize * 0.6f;
    float h = static_cast<float>(lines) * spec.fontSize * 1.25f;
    if (spec.dimensions.width > 0) {
        float wrapped = std::max(1.0f, std::ceil(w / spec.dimensions.width));
        w = std::min(w, spec.dimensions.width);
        h = std::max(h, wrapped * spec.fontSize * 1.25f);
    }
    if (spec.dimensions.height > 0) h = spec.dimensions.height;
    return Size(w, h);
}

BackendTexture NullRenderer::renderText(const TextSpec& spec) {
    texts_.push_back(spec.text);
    Size s = estimateTextSize(spec);
    BackendTexture t;
    // At least one pixel each way, so that even an empty text gives a valid() texture.
    t.width = std::max(1, static_cast<int>(std::ceil(s.width)));
    t.height = std::max(1, static_cast<int>(std::ceil(s.height)));
    return t;
}

BackendTexture NullRenderer::makeSolidTexture(int width, int height, Color4B) {
    BackendTexture t;
    t.width = width;
    t.height = height;
    return t;
}

}  // namespace eng
