#include "Classes/game/GameReplayStore.h"

#include <algorithm>
#include <chrono>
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
    if (eng::FileUtils::instance().writablePath().empty()) return "";
    const std::vector<fs::path> kept = keptReplays(folder());
    return kept.empty() ? "" : kept.back().string();
}

std::vector<GameReplayStore::Entry> GameReplayStore::list() {
    std::vector<Entry> entries;
    if (eng::FileUtils::instance().writablePath().empty()) return entries;
    const fs::path dir = folder();
    std::vector<fs::path> saved = keptReplays(dir / "saved");
    std::vector<std::string> savedNames;
    for (const fs::path& file : saved) savedNames.push_back(file.filename().string());
    std::vector<std::pair<fs::path, bool>> files;
    for (const fs::path& file : saved) files.emplace_back(file, true);
    for (const fs::path& file : keptReplays(dir))
        if (std::find(savedNames.begin(), savedNames.end(), file.filename().string()) == savedNames.end())
            files.emplace_back(file, false);
    for (const auto& [file, isSaved] : files) {
        std::error_code ec;
        const auto written = fs::last_write_time(file, ec);
        if (ec) continue;
        // The file clock's epoch is not the system clock's; the distance to now converts it.
        const auto now = std::chrono::system_clock::now() + (written - fs::file_time_type::clock::now());
        const int64_t at = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
        entries.push_back({file.string(), isSaved, at});
    }
    // Newest first; equal stamps keep the index order (later index, newer game).
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.writtenAt != b.writtenAt) return a.writtenAt > b.writtenAt;
        return fs::path(a.path).filename() > fs::path(b.path).filename();
    });
    return entries;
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
