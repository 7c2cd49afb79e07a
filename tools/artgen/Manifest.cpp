#include "tools/artgen/Manifest.h"

#include <cstdio>
#include <map>
#include <set>

#include "tools/artgen/JsonAccess.h"

namespace artgen {
namespace {

constexpr int kMaxSide = 4096;
// Limits how many pictures a single entry can produce, so a mistyped range cannot flood the
// output.
constexpr int kMaxExpansion = 512;

bool readSize(const Json::Value& entry, const std::string& where, int& w, int& h, std::string& error) {
    // An absent size leaves 0 x 0, which stands for the recipe's natural size; an explicit size
    // must have both sides at least 1.
    w = h = 0;
    if (!entry.isMember("size")) return true;
    std::vector<double> size;
    // jsonNumbers has to come first: only its success guarantees that size[0] and size[1] exist.
    if (!jsonNumbers(entry["size"], 2, size) || size[0] < 1 || size[1] < 1 || size[0] > kMaxSide ||
        size[1] > kMaxSide) {
        error = where + ": \"size\" must be [w, h] with sides 1.." + std::to_string(kMaxSide);
        return false;
    }
    w = static_cast<int>(size[0]);
    h = static_cast<int>(size[1]);
    return true;
}

// One manifest entry may stand for many pictures: "range": [first, last] or "each": ["S", "A", ...].
struct Expansion {
    // False for a plain entry, whose name and parameters are then taken literally.
    bool expanded = false;
    std::vector<int> indexes;
    std::vector<std::string> items;  // parallel to indexes when "each" is used
};

// Chooses the indexes an entry stands for. When both "range" and "each" are present, "range" wins
// and "each" is not looked at.
bool readExpansion(const Json::Value& entry, const std::string& where, Expansion& out, std::string& error) {
    out = Expansion{};
    if (entry.isMember("range")) {
        std::vector<double> r;
        // Both ends are included: [1, 3] gives 1, 2, 3. The difference must stay below 512, so a
        // range yields at most 512 pictures.
        if (!jsonNumbers(entry["range"], 2, r) || r[0] > r[1] || r[1] - r[0] >= kMaxExpansion) {
            error = where + ": \"range\" must be [first, last] with first <= last";
            return false;
        }
        out.expanded = true;
        for (int i = static_cast<int>(r[0]); i <= static_cast<int>(r[1]); ++i) out.indexes.push_back(i);
    } else if (entry.isMember("each")) {
        const Json::Value& each = entry["each"];
        if (!each.isArray() || each.empty() || each.size() > kMaxExpansion) {
            error = where + ": \"each\" must be a non-empty array of strings";
            return false;
        }
        out.expanded = true;
        for (Json::ArrayIndex i = 0; i < each.size(); ++i) {
            if (!each[i].isString()) {
                error = where + ": \"each\" must be a non-empty array of strings";
                return false;
            }
            // With "each" the index is the position in the array, counted from 0, so ["S", "A"]
            // gives index 0 for S and 1 for A.
            out.indexes.push_back(static_cast<int>(i));
            out.items.push_back(each[i].asString());
        }
    } else {
        // A plain entry gets one index so that the loop in readFrames runs once for it too.
        out.indexes.push_back(0);
    }
    return true;
}

// Builds the parameters of one expanded picture. Patterns are filled in the entry's own string
// members only; strings inside nested arrays or objects are copied as written.
Json::Value expandEntry(const Json::Value& entry, int index, const std::string& item, bool hasItem) {
    Json::Value result(Json::objectValue);
    for (const std::string& key : entry.getMemberNames()) {
        const Json::Value& v = entry[key];
        result[key] = v.isString() ? Json::Value(expandPattern(v.asString(), index, item)) : v;
    }
    // Set after the copy, so these replace members of the same name in the entry.
    result["index"] = index;
    if (hasItem) result["item"] = item;
    return result;
}

// Appends the pictures of one list to `out`. `names` belongs to the caller and may already hold
// names from earlier lists, so a clash with those is found as well.
bool readFrames(const Json::Value& list, const std::string& where, bool looseFiles,
                std::vector<FrameSpec>& out, std::set<std::string>& names, std::string& error) {
    if (!list.isArray()) {
        error = where + " must be an array";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& entry = list[i];
        const char* nameKey = looseFiles ? "path" : "name";
        std::string pattern = jsonString(entry, nameKey);
        std::string at = where + "[" + std::to_string(i) + "]";
        // This also turns away an entry that is not an object, since jsonString answers an empty
        // string for it. The isMember calls in readSize and readExpansion rely on that.
        if (pattern.empty()) {
            error = at + ": needs a \"" + nameKey + "\"";
            return false;
        }
        at += " (" + pattern + ")";
        std::string recipe = jsonString(entry, "recipe");
        if (recipe.empty()) {
            error = at + ": needs a \"recipe\"";
            return false;
        }
        int w = 0, h = 0;
        Expansion ex;
        if (!readSize(entry, at, w, h, error) || !readExpansion(entry, at, ex, error)) return false;
        for (size_t k = 0; k < ex.indexes.size(); ++k) {
            bool hasItem = !ex.items.empty();
            // For a range, "%s" receives the index as plain text, so index 7 gives "7" while
            // "%02d" gives "07".
            std::string item = hasItem ? ex.items[k] : std::to_string(ex.indexes[k]);
            FrameSpec frame;
            // Without an expansion the name is not run through expandPattern, so even "%%" stays
            // as two characters.
            frame.name = ex.expanded ? expandPattern(pattern, ex.indexes[k], item) : pattern;
            frame.width = w;
            frame.height = h;
            frame.recipe = recipe;
            frame.params = ex.expanded ? expandEntry(entry, ex.indexes[k], item, hasItem) : entry;
            frame.loose = looseFiles || jsonBool(entry, "loose");
            // Compares the expanded names: "star.png" with range [1, 2] fails on its second
            // picture because the pattern holds no index.
            if (!names.insert(frame.name).second) {
                error = at + ": the name " + frame.name + " is used twice";
                return false;
            }
            out.push_back(std::move(frame));
        }
    }
    return true;
}

// Frame names are unique within a language: a language's sheets ("language": "ko") carry the same names as
// the default ones and replace them when loaded.
bool readSheets(const Json::Value& list, Manifest& out, std::string& error) {
    std::map<std::string, std::set<std::string>> namesByLanguage;
    if (list.isNull()) return true;
    if (!list.isArray()) {
        error = "\"sheets\" must be an array";
        return false;
    }
    std::set<std::string> plists;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        SheetSpec sheet;
        sheet.plist = jsonString(list[i], "plist");
        sheet.texture = jsonString(list[i], "texture");
        std::string at = "sheets[" + std::to_string(i) + "]";
        if (sheet.plist.empty() || sheet.texture.empty()) {
            error = at + ": needs \"plist\" and \"texture\"";
            return false;
        }
        if (!plists.insert(sheet.plist).second) {
            error = at + ": the sheet " + sheet.plist + " is listed twice";
            return false;
        }
        const Json::Value& face = list[i]["fontFace"];
        if (!face.isNull() && !(face.isInt() && face.asInt() >= 0)) {
            error = at + " (" + sheet.plist + "): \"fontFace\" must be a face number of the collection font";
            return false;
        }
        if (!face.isNull()) sheet.fontFace = face.asInt();
        std::set<std::string>& frameNames = namesByLanguage[jsonString(list[i], "language")];
        if (!readFrames(list[i]["frames"], at + " (" + sheet.plist + ") frames", false, sheet.frames,
                        frameNames, error))
            return false;
        if (sheet.frames.empty()) {
            error = at + " (" + sheet.plist + "): has no frames";
            return false;
        }
        out.sheets.push_back(std::move(sheet));
    }
    return true;
}

bool readFonts(const Json::Value& list, Manifest& out, std::string& error) {
    if (list.isNull()) return true;
    if (!list.isArray()) {
        error = "\"fonts\" must be an array";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        FontSpec font;
        font.fnt = jsonString(list[i], "fnt");
        font.texture = jsonString(list[i], "texture");
        font.chars = jsonString(list[i], "chars");
        // The whole entry is kept, so settings that are not checked here still travel with the
        // font.
        font.params = list[i];
        // A missing or non-numeric "fontSize" reads as 0 and is refused by the same test.
        if (font.fnt.empty() || font.texture.empty() || font.chars.empty() ||
            jsonNumber(list[i], "fontSize") <= 0) {
            error = "fonts[" + std::to_string(i) +
                    "]: needs \"fnt\", \"texture\", \"chars\" and a positive \"fontSize\"";
            return false;
        }
        out.fonts.push_back(std::move(font));
    }
    return true;
}

bool readSounds(const Json::Value& list, Manifest& out, std::string& error) {
    if (list.isNull()) return true;
    if (!list.isArray()) {
        error = "\"sounds\" must be an array";
        return false;
    }
    std::set<std::string> names;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        SoundSpec sound;
        sound.name = jsonString(list[i], "name");
        sound.recipe = jsonString(list[i], "recipe");
        sound.params = list[i];
        std::string at = "sounds[" + std::to_string(i) + "]";
        if (sound.name.empty() || sound.recipe.empty()) {
            error = at + ": needs \"name\" and \"recipe\"";
            return false;
        }
        sound.wav = wavNameFor(sound.name);
        // Uniqueness is tested on the output name: "a.mp3" and "a.ogg" would both write "a.wav",
        // so the second is refused.
        if (!names.insert(sound.wav).second) {
            error = at + ": the sound " + sound.name + " is listed twice";
            return false;
        }
        out.sounds.push_back(std::move(sound));
    }
    return true;
}

}  // namespace

// Scans once from left to right; inserted text is not scanned again, so a '%' inside `item` stays
// as it is. For "s_%02d.png" and index 7, the zero flag is set, width becomes 2 and the result is
// "s_07.png".
std::string expandPattern(const std::string& pattern, int index, const std::string& item) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        size_t j = i + 1;
        if (j < pattern.size() && pattern[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        bool zero = j < pattern.size() && pattern[j] == '0';
        if (zero) ++j;
        int width = 0;
        // Stops once the width has two digits, which keeps it at 99 or below and clear of
        // overflow.
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && width < 10)
            width = width * 10 + (pattern[j++] - '0');
        if (j < pattern.size() && pattern[j] == 'd') {
            char buf[32];
            // The '*' takes the width from the arguments; width 0 prints the number unpadded.
            std::snprintf(buf, sizeof buf, zero ? "%0*d" : "%*d", width, index);
            out += buf;
            i = j;
        } else if (j < pattern.size() && pattern[j] == 's') {
            out += item;
            i = j;
        } else {
            // `i` stays on the '%', so the following characters are copied by the next rounds:
            // "50% off" comes back unchanged.
            out += '%';  // not a pattern: keep the text as written
        }
    }
    return out;
}

std::string wavNameFor(const std::string& soundName) {
    size_t slash = soundName.find_last_of('/');
    size_t dot = soundName.find_last_of('.');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/shot" becomes
    // "v1.2/shot.wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return soundName + ".wav";
    return soundName.substr(0, dot) + ".wav";
}

bool parseManifest(const Json::Value& root, Manifest& out, std::string& error) {
    out = Manifest{};
    if (!root.isObject()) {
        error = "the manifest must be a JSON object";
        return false;
    }
    // Separate from the sheets' name sets, so a loose file may share its name with a sheet frame.
    std::set<std::string> filePaths;
    // Absent sections are allowed. The other readers accept null themselves, but readFrames does
    // not, so "files" is tested here.
    return readSheets(root["sheets"], out, error) &&
           (root["files"].isNull() ||
            readFrames(root["files"], "files", true, out.files, filePaths, error)) &&
           readFonts(root["fonts"], out, error) && readSounds(root["sounds"], out, error);
}

bool loadManifest(const std::string& path, Manifest& out, std::string& error) {
    Json::Value root;
    if (!readJsonFile(path, root, error)) return false;
    if (!parseManifest(root, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace artgen
