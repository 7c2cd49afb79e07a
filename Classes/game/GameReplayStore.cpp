#include "Classes/game/GameReplayStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "GameReplayStore";
constexpr const char* kPrefix = "replay-";
constexpr const char* kSuffix = ".bcreplay";

// Kept replays by index, oldest first. Names carry a zero-padded index, so name order is age order.
std::vector<fs::path> keptReplays(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.rfind(kPrefix, 0) == 0 && it->path().extension() == kSuffix)
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

long indexOf(const fs::path& file) {
    return std::strtol(file.stem().string().c_str() + std::char_traits<char>::length(kPrefix), nullptr, 10);
}

bool writeAtomically(const fs::path& file, const std::string& bytes) {
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

}  // namespace

std::string GameReplayStore::folder() {
    return (fs::path(eng::FileUtils::instance().writablePath()) / "replays").string();
}

std::string GameReplayStore::keep(const std::string& bytes) {
    if (eng::FileUtils::instance().writablePath().empty()) return "";  // no data folder: nothing is kept
    const fs::path dir = folder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::vector<fs::path> kept = keptReplays(dir);
    const long next = kept.empty() ? 1 : indexOf(kept.back()) + 1;
    char name[64];
    std::snprintf(name, sizeof name, "%s%08ld%s", kPrefix, next, kSuffix);
    const fs::path file = dir / name;
    if (!writeAtomically(file, bytes)) {
        ENG_LOGE(kTag, "the replay could not be written to %s", file.string().c_str());
        return "";
    }
    kept.push_back(file);
    for (size_t i = 0; i + kKeepCount < kept.size(); ++i) fs::remove(kept[i], ec);
    return file.string();
}

std::string GameReplayStore::newest() {
    const std::vector<fs::path> kept = keptReplays(folder());
    return kept.empty() ? "" : kept.back().string();
}

std::string GameReplayStore::saveNewest() {
    const std::string source = newest();
    if (source.empty()) return "";
    const fs::path dir = fs::path(folder()) / "saved";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path target = dir / fs::path(source).filename();
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        ENG_LOGE(kTag, "the replay could not be saved to %s", target.string().c_str());
        return "";
    }
    return target.string();
}
