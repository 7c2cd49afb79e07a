// artgen: draws every sprite sheet, loose picture, bitmap font and sound that the manifest lists into an
// output folder, and copies the game font beside them.
//   artgen --manifest tools/artgen/manifest.json --font NanumGothicBold.ttf --out build/resources
//          [--collection-font NotoSansCJK-Bold.ttc] [--jobs N] [--contact-sheet sheets.png] [--stamp file]
// The collection font, when given, is copied beside the game font; sheets that name one of its faces
// ("fontFace") are drawn in it.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/BitmapFontWriter.h"
#include "tools/artgen/ContactSheet.h"
#include "tools/artgen/GameFont.h"
#include "tools/artgen/JsonAccess.h"
#include "tools/artgen/Manifest.h"
#include "tools/artgen/OutputFiles.h"
#include "tools/artgen/SheetWriter.h"
#include "tools/artgen/SoundRecipes.h"
#include "tools/artgen/WavFile.h"

namespace {

using namespace artgen;

constexpr const char* kFontTarget = "font/NanumGothicBold.ttf";
constexpr const char* kCollectionTarget = "font/NotoSansCJK-Bold.ttc";

struct Options {
    std::string manifest;
    std::string out;
    std::string font;
    std::string collectionFont;
    std::string contactSheet;
    std::string stamp;
    int jobs = 0;
};

void usage() {
    std::fprintf(stderr,
                 "usage: artgen --manifest FILE --font TTF --out DIR [--collection-font TTC] [--jobs N] "
                 "[--contact-sheet PNG] [--stamp FILE]\n");
}

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string jobs;
        bool ok = true;
        if (arg == "--manifest")
            ok = value(o.manifest);
        else if (arg == "--out")
            ok = value(o.out);
        else if (arg == "--font")
            ok = value(o.font);
        else if (arg == "--collection-font")
            ok = value(o.collectionFont);
        else if (arg == "--contact-sheet")
            ok = value(o.contactSheet);
        else if (arg == "--stamp")
            ok = value(o.stamp);
        else if (arg == "--jobs" && (ok = value(jobs)))
            o.jobs = std::atoi(jobs.c_str());
        else
            ok = false;
        if (!ok) return false;
    }
    return !o.manifest.empty() && !o.out.empty() && !o.font.empty();
}

// Runs the tasks on a few threads; every task reports its own failure.
bool runAll(const std::vector<std::function<bool(std::string&)>>& tasks, int jobs) {
    // Threads claim tasks by raising this counter, so each index goes to exactly one of them and a
    // thread that finishes early takes more work.
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex logLock;
    auto worker = [&]() {
        for (size_t i = next++; i < tasks.size(); i = next++) {
            // Each task gets its own message string, so threads do not write to a shared one.
            std::string error;
            if (!tasks[i](error)) {
                // A failure does not stop the remaining tasks, so one run reports all the broken
                // items. The lock keeps the messages from mixing.
                ok = false;
                std::lock_guard<std::mutex> lock(logLock);
                std::fprintf(stderr, "artgen: %s\n", error.c_str());
            }
        }
    };
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread works as well; with one job no thread is
    // created.
    for (int t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    // All threads must finish before the return, since the worker uses this function's local
    // variables by reference.
    for (std::thread& t : threads) t.join();
    return ok;
}

bool copyFont(const std::string& from, const std::string& outDir, const char* target, std::string& error) {
    std::string to = outputPath(outDir, target);
    if (!ensureParentDir(to, error)) return false;
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy the font to " + to + ": " + ec.message();
        return false;
    }
    return true;
}

// <out>/artgen_index.json: every name written, as the code will ask for it, so tests can check the output
// without re-reading the manifest's patterns.
bool writeIndex(const Manifest& manifest, const std::string& outDir, std::string& error) {
    Json::Value doc(Json::objectValue);
    // The reference points at the array or object inside doc, so later additions land in the
    // document itself. The same pattern is used for files, fonts and sounds.
    Json::Value& sheets = doc["sheets"] = Json::Value(Json::objectValue);
    for (const SheetSpec& sheet : manifest.sheets) {
        Json::Value frames(Json::arrayValue);
        for (const FrameSpec& frame : sheet.frames) frames.append(frame.name);
        sheets[sheet.plist] = frames;
    }
    // Lists the manifest's separate files first, then the sheet frames marked loose, since
    // writeSheet also writes those as PNG files.
    Json::Value& files = doc["files"] = Json::Value(Json::arrayValue);
    for (const FrameSpec& file : manifest.files) files.append(file.name);
    for (const SheetSpec& sheet : manifest.sheets)
        for (const FrameSpec& frame : sheet.frames)
            if (frame.loose) files.append(frame.name);
    Json::Value& fonts = doc["fonts"] = Json::Value(Json::arrayValue);
    for (const FontSpec& font : manifest.fonts) {
        Json::Value entry(Json::objectValue);
        entry["fnt"] = font.fnt;
        entry["chars"] = font.chars;
        fonts.append(entry);
    }
    Json::Value& sounds = doc["sounds"] = Json::Value(Json::arrayValue);
    for (const SoundSpec& sound : manifest.sounds) {
        Json::Value entry(Json::objectValue);
        entry["name"] = sound.name;
        entry["file"] = sound.wav;
        // Only music can loop, and the "clear" style is the exception that plays once; bells and
        // effects are false.
        entry["loop"] = sound.recipe == "music" && jsonString(sound.params, "style") != "clear";
        sounds.append(entry);
    }
    std::string path = outputPath(outDir, "artgen_index.json");
    if (!ensureParentDir(path, error)) return false;
    if (!writeJsonFile(path, doc)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArgs(argc, argv, options)) {
        usage();
        return 2;
    }
    Manifest manifest;
    std::string error;
    if (!loadManifest(options.manifest, manifest, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    GameFont font;
    if (!font.load(options.font, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    RecipeContext ctx;
    ctx.font = font.face();
    const std::string& out = options.out;
    // One context per face of the collection font that a sheet names, loaded before the threads start.
    std::map<int, GameFont> faces;
    std::map<int, RecipeContext> faceContexts;
    for (const SheetSpec& sheet : manifest.sheets) {
        if (sheet.fontFace < 0 || faces.count(sheet.fontFace)) continue;
        if (options.collectionFont.empty()) {
            std::fprintf(stderr, "artgen: %s names face %d of the collection font, but none was given\n",
                         sheet.plist.c_str(), sheet.fontFace);
            return 1;
        }
        if (!faces[sheet.fontFace].load(options.collectionFont, error, sheet.fontFace)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        faceContexts[sheet.fontFace].font = faces[sheet.fontFace].face();
    }
    auto contextOf = [&](const SheetSpec& sheet) -> const RecipeContext& {
        return sheet.fontFace < 0 ? ctx : faceContexts.at(sheet.fontFace);
    };

    std::vector<std::function<bool(std::string&)>> tasks;
    tasks.push_back([&](std::string& e) { return copyFont(options.font, out, kFontTarget, e); });
    if (!options.collectionFont.empty())
        tasks.push_back(
            [&](std::string& e) { return copyFont(options.collectionFont, out, kCollectionTarget, e); });
    // The biggest sheets first, so no thread is left with a long one at the end.
    std::vector<const SheetSpec*> sheets;
    for (const SheetSpec& sheet : manifest.sheets) sheets.push_back(&sheet);
    std::stable_sort(sheets.begin(), sheets.end(), [](const SheetSpec* a, const SheetSpec* b) {
        return a->frames.size() > b->frames.size();
    });
    for (const SheetSpec* sheet : sheets)
        tasks.push_back([&contextOf, sheet, &out](std::string& e) {
            return writeSheet(*sheet, contextOf(*sheet), out, e);
        });
    for (const FrameSpec& file : manifest.files)
        tasks.push_back([&ctx, &file, &out](std::string& e) { return writeLooseFile(file, ctx, out, e); });
    for (const FontSpec& f : manifest.fonts)
        tasks.push_back([&ctx, &f, &out](std::string& e) { return writeBitmapFont(f, ctx.font, out, e); });
    for (const SoundSpec& sound : manifest.sounds) {
        tasks.push_back([&sound, &out](std::string& e) {
            synth::Samples samples;
            return renderSound(sound, samples, e) &&
                   writeWav(outputPath(out, sound.wav), samples, synth::kSampleRate, e);
        });
    }
    int jobs =
        options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::min(jobs, 8);
    if (!runAll(tasks, jobs)) return 1;

    if (!options.contactSheet.empty()) {
        std::vector<ContactEntry> entries;
        for (const SheetSpec& sheet : manifest.sheets)
            entries.push_back(ContactEntry{sheet.plist, outputPath(out, sheet.texture)});
        for (const FontSpec& f : manifest.fonts)
            entries.push_back(ContactEntry{f.fnt, outputPath(out, f.texture)});
        if (!writeContactSheet(entries, ctx.font, 360, options.contactSheet, error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!writeIndex(manifest, out, error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    size_t frames = 0;
    for (const SheetSpec& sheet : manifest.sheets) frames += sheet.frames.size();
    std::printf("artgen: %zu sheets (%zu frames), %zu files, %zu fonts, %zu sounds in %s\n",
                manifest.sheets.size(), frames, manifest.files.size(), manifest.fonts.size(),
                manifest.sounds.size(), out.c_str());
    if (!options.stamp.empty()) {
        std::ofstream stamp(options.stamp, std::ios::trunc);
        stamp << "generated from " << options.manifest << "\n";
        if (!stamp) {
            std::fprintf(stderr, "artgen: cannot write %s\n", options.stamp.c_str());
            return 1;
        }
    }
    return 0;
}
