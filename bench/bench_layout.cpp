// Reading one screen-sized layout: 300 nodes (groups of sprites, labels, colour layers and plain nodes,
// with positions, names, tags and an autoplay timeline on a quarter of them) from a file written to a
// temp folder. frame_share is the mean time of one readNodeGraphFromFile as a share of a 1/60 s frame;
// freeing the tree afterwards is not counted. BM_ReadLayout300 is every read after a file's first (the
// parsed document is reused: nodes, members, timelines); BM_ReadLayout300Cold purges the document
// cache before each read, so it also pays for the file and the JSON parse.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture2D.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kGroups = 23;
constexpr int kPerGroup = 12;  // 1 root + 23 groups + 23 * 12 children = 300 nodes

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string pos(int a, int b) {
    return "[" + std::to_string(a) + ", " + std::to_string(b) + "]";
}

std::string makeLayout() {
    std::string s = R"({"timelines": {"Default Timeline": {"duration": 0.6, "autoplay": true}},)";
    s += R"("root": {"class": "Layer", "name": "mRoot", "children": [)";
    for (int g = 0; g < kGroups; ++g) {
        if (g) s += ",";
        s += R"({"class": "Node", "name": "mGroup)" + std::to_string(g) + R"(", "position": )" +
             pos(20 + (g % 5) * 120, 40 + (g / 5) * 180) + R"(, "children": [)";
        for (int c = 0; c < kPerGroup; ++c) {
            if (c) s += ",";
            const int id = g * kPerGroup + c;
            std::string common = R"("tag": )" + std::to_string(1000 + id) + R"(, "position": )" +
                                 pos((c % 4) * 28, (c / 4) * 40);
            if (c % 3 == 0) common += R"(, "name": "mItem)" + std::to_string(id) + "\"";
            if (c % 4 == 1) {
                common += R"(, "tracks": {"Default Timeline": {"position": [[0, )" + pos(0, 0) + "], [0.6, " +
                          pos(c * 3, 10) + R"(, "easeOut"]], "opacity": [[0, 0], [0.3, 255]]}})";
            }
            switch (c % 4) {
                case 0:
                    s += R"({"class": "Sprite", "frame": "icon_)" + std::to_string(id % 8) + R"(.png", )" +
                         common + "}";
                    break;
                case 1:
                    s += R"({"class": "Label", "text": "Label )" + std::to_string(id) +
                         R"(", "fontSize": 22, "hAlign": "center", "color": [60, 40, 20], )" + common + "}";
                    break;
                case 2:
                    s += R"({"class": "LayerColor", "color": [0, 0, 0], "opacity": 120, "size": [24, 24], )" +
                         common + "}";
                    break;
                default:
                    s += R"({"class": "Node", "anchor": [0.5, 0.5], "scale": )" + num(1.0 + 0.01 * c) + ", " +
                         common + "}";
                    break;
            }
        }
        s += "]}";
    }
    s += "]}}";
    return s;
}

void readLayout(benchmark::State& state, bool cold) {
    using namespace eng;
    setLogLevel(LogLevel::Error);
    Director::destroy();
    Director& director = Director::instance();
    director.setRenderer(nullptr);

    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("bench_layout_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "bench_layout.ccbi") << makeLayout();
    FileUtils::instance().setSearchPaths({dir.string()});

    RefPtr<Texture2D> texture = make<Texture2D>("bench.png", BackendTexture{nullptr, 256, 32}, nullptr);
    for (int i = 0; i < 8; ++i)
        SpriteFrameCache::instance().addSpriteFrame(
            SpriteFrame::create(texture.get(), Rect(static_cast<float>(i * 32), 0, 32, 32)),
            "icon_" + std::to_string(i) + ".png");

    LayoutReader reader;
    double seconds = 0;
    size_t nodes = 0;
    for (auto _ : state) {
        if (cold) LayoutReader::purgeDocumentCache();
        auto begin = std::chrono::steady_clock::now();
        Node* root = reader.readNodeGraphFromFile("bench_layout.ccbi");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (!root) {
            state.SkipWithError("the generated layout did not read");
            break;
        }
        benchmark::DoNotOptimize(root);
        if (nodes == 0) {
            nodes = 1;
            for (Node* group : root->getChildren()) nodes += 1 + group->getChildrenCount();
        }
        AutoreleasePool::instance().drain();  // frees the tree, as the end of a frame would
    }
    if (state.iterations() > 0) {
        state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
        state.counters["nodes"] = static_cast<double>(nodes);
    }

    LayoutReader::purgeDocumentCache();
    SpriteFrameCache::instance().removeSpriteFrames();
    FileUtils::instance().setSearchPaths({});
    fs::remove_all(dir);
    Director::destroy();
}

void BM_ReadLayout300(benchmark::State& state) {
    readLayout(state, false);
}
void BM_ReadLayout300Cold(benchmark::State& state) {
    readLayout(state, true);
}

}  // namespace

BENCHMARK(BM_ReadLayout300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLayout300Cold)->Unit(benchmark::kMicrosecond);
