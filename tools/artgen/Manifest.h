// The art manifest: the one list of every generated sheet, loose picture, bitmap font and sound.
// Its format is described in the "_doc" member of tools/artgen/manifest.json.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

namespace artgen {

/// One picture: a frame of a sheet, or a loose PNG file.
struct FrameSpec {
    std::string name;  // frame name ("gold.png") or, for a loose file, its path ("common/transparent.png")
    int width = 0;     // 0 with height 0: the recipe's natural size
    int height = 0;
    std::string recipe;
    Json::Value params;  // the manifest entry itself after pattern expansion, plus "index" / "item"
    bool loose = false;  // a sheet frame that is also written as the file <out>/<name>
};

struct SheetSpec {
    std::string plist;    // "ui/common/common.plist", as the code names it
    std::string texture;  // "ui/common/common.png"
    std::vector<FrameSpec> frames;
    int fontFace = -1;  // -1: the game font; else this face of the collection font (--collection-font)
};

struct FontSpec {
    std::string fnt;      // "font/number_white.fnt"
    std::string texture;  // "font/number_white.png"
    std::string chars;    // UTF-8, every character the font must carry
    Json::Value params;   // size, colours, outline
};

struct SoundSpec {
    std::string name;  // "sound/17_shot_04.mp3": the name the code plays
    std::string wav;   // "sound/17_shot_04.wav": the file written
    std::string recipe;
    Json::Value params;
};

struct Manifest {
    std::vector<SheetSpec> sheets;
    std::vector<FrameSpec> files;
    std::vector<FontSpec> fonts;
    std::vector<SoundSpec> sounds;
};

/// Reads and validates a manifest file. On failure answers false with a message naming the entry.
bool loadManifest(const std::string& path, Manifest& out, std::string& error);
/// Validates an already parsed manifest document.
bool parseManifest(const Json::Value& root, Manifest& out, std::string& error);

/// Fills every printf-style pattern of `pattern` ("%d", "%02d" with `index`; "%s" with `item`; "%%" is a
/// percent sign). Text without a pattern comes back unchanged.
std::string expandPattern(const std::string& pattern, int index, const std::string& item);
/// "sound/23_pop up_03.mp3" -> "sound/23_pop up_03.wav".
std::string wavNameFor(const std::string& soundName);

}  // namespace artgen
