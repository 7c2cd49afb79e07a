// Sprite sheets from outside (a content patch replaces them): the sheet reader, its frame rectangles,
// rotation, offsets and source sizes, and the texture name it resolves. Any input is loaded or refused
// with a log line; every frame it adds can make a sprite, and the sheet unloads without a trace.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace {

constexpr const char* kSheet = "fuzz/sheet.plist";

std::string scratchRoot() {
    char dir[] = "/tmp/bc-fuzz-sheet-XXXXXX";
    if (!::mkdtemp(dir)) std::abort();
    const std::string root = dir;
    if (::mkdir((root + "/fuzz").c_str(), 0700) != 0) std::abort();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = [] {
        eng::setLogSink([](eng::LogLevel, const std::string&, const std::string&) {});
        std::string made = scratchRoot();
        // The sheet under a root of its own; textures it names may come from the shipped resources.
        eng::FileUtils::instance().setSearchPaths({made, BC_SOURCE_RESOURCES_DIR});
        return made;
    }();
    FILE* out = std::fopen((root + "/" + kSheet).c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
    eng::FileUtils::instance().purgeCachedEntries();

    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    const size_t before = cache.frameCount();
    eng::Value sheet;
    if (cache.addSpriteFramesWithFile(kSheet) &&
        eng::parseJson(std::string(reinterpret_cast<const char*>(data), size), sheet)) {
        // Every frame the sheet names, as a sprite would show it.
        if (const eng::Value* frames = sheet.find("frames"); frames && frames->isDictionary())
            for (const auto& entry : frames->dictionaryItems())
                if (eng::SpriteFrame* frame = cache.findSpriteFrame(entry.first))
                    (void)eng::Sprite::createWithSpriteFrame(frame)->getBoundingBox();
    }
    cache.removeSpriteFramesFromFile(kSheet);
    if (cache.frameCount() != before) std::abort();  // unloading leaves no frame behind
    eng::AutoreleasePool::instance().drain();
    eng::TextureCache::instance().removeAllTextures();
    return 0;
}
