// A stage drawn by a real SDL renderer into an offscreen 640 x 960 surface, and helpers to draw quads and
// read what landed where.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/base/Ref.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace eng {
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace eng

namespace render_testing {

constexpr eng::Color4B kBlack{0, 0, 0, 255};
constexpr eng::Color4B kRed{255, 0, 0, 255};
constexpr eng::Color4B kGreen{0, 255, 0, 255};
constexpr eng::Color4B kBlue{0, 0, 255, 255};
constexpr eng::Color4B kWhite{255, 255, 255, 255};

/// Two triangles covering `rect` (design points), uv (0,0) at the top-left corner.
inline void fillRect(eng::Renderer& renderer, const eng::Rect& rect, eng::Color4B color,
                     const eng::Texture2D* texture = nullptr) {
    std::vector<eng::Vertex> v{{{rect.minX(), rect.minY()}, color, 0, 1},
                               {{rect.maxX(), rect.minY()}, color, 1, 1},
                               {{rect.maxX(), rect.maxY()}, color, 1, 0},
                               {{rect.minX(), rect.maxY()}, color, 0, 0}};
    renderer.drawTriangles(texture, v, {0, 1, 2, 0, 2, 3});
}

class HeadlessStage : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::destroy();
        ASSERT_TRUE(renderer_.createHeadless(eng::Size(640, 960)));
        eng::Director& d = eng::Director::instance();
        d.setDesignResolutionSize(eng::Size(640, 960));
        d.setFrameSize(renderer_.pixelSize());
        d.setRenderer(&renderer_);
        scene_ = eng::make<eng::Scene>();
        d.runWithScene(scene_.get());
        d.stepFrame(0);
    }
    void TearDown() override {
        scene_.reset();
        eng::Director::destroy();
        eng::AutoreleasePool::instance().drain();
        // Cached textures point at this renderer: drop them before it goes.
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        eng::TextureCache::instance().removeAllTextures();
    }

    eng::Director& director() { return eng::Director::instance(); }
    eng::Scene* scene() { return scene_.get(); }

    eng::SdlRenderer renderer_;
    eng::RefPtr<eng::Scene> scene_;
};

}  // namespace render_testing
