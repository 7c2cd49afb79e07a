// Layout files from outside (a content patch replaces them): the layout reader with the game's node
// classes, every node key, embedded layouts and timelines. Any input is read or refused with a log line;
// nothing may crash, hang or leak, and whatever is read can be laid out and moved through its timelines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/frame/RegisterNodeLoader.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace {

// Touches what a screen would: sizes, boxes and the children, depth first.
void walk(eng::Node* node, int depth) {
    if (!node || depth > 64) return;
    (void)node->getBoundingBox();
    for (eng::Node* child : node->getChildren()) walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        eng::setLogSink([](eng::LogLevel, const std::string&, const std::string&) {});
        // Shipped layouts can be embedded by name, as a patched layout would.
        eng::FileUtils::instance().setSearchPaths({BC_SOURCE_RESOURCES_DIR});
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        eng::LayoutReader reader(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
        eng::RefPtr<eng::Node> root(reader.readNodeGraphFromString(text, "ui/fuzz/fuzz.ccbi"));
        walk(root.get(), 0);
        if (root) root->cleanup();
    }
    eng::AutoreleasePool::instance().drain();
    eng::LayoutReader::purgeDocumentCache();
    eng::SpriteFrameCache::instance().removeSpriteFrames();
    eng::TextureCache::instance().removeAllTextures();
    return 0;
}
