#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextureCache.h"

namespace eng {
namespace {

const char* const kTag = "SpriteFrameCache";

/// Reads exactly `n` numbers from a JSON array; false on any other shape.
bool readNumbers(const Value& v, size_t n, float* out) {
    if (!v.isArray() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].isNumber()) return false;
        // On failure the earlier elements of out may already be written, so callers use it only
        // after a true result.
        out[i] = v[i].asFloat();
    }
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // Keeps the slash, so a file name can be appended directly: "ui/icons.json" gives "ui/", and a
    // bare name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// The sheet's texture as given, else beside the sheet.
std::string resolveTextureName(const std::string& texture, const std::string& sheet) {
    FileUtils& files = FileUtils::instance();
    if (!files.fullPathForFilename(texture).empty()) return texture;
    // For texture "icons.png" in sheet "ui/icons.json" this tries "ui/icons.png". When neither
    // exists, the name as given is returned and addImage deals with the absence.
    std::string beside = folderOf(sheet) + texture;
    if (beside != texture && !files.fullPathForFilename(beside).empty()) return beside;
    return texture;
}

/// Parses one frame entry; false (and why) when a member has the wrong type.
bool parseFrame(const Value& entry, Rect& rect, bool& rotated, Vec2& offset, Size& sourceSize,
                const char*& fault) {
    if (!entry.isDictionary()) {
        fault = "is not an object";
        return false;
    }
    float r[4];
    if (!readNumbers(entry["rect"], 4, r) || r[2] < 0 || r[3] < 0) {
        fault = "has no rect [x, y, w, h]";
        return false;
    }
    rect = Rect(r[0], r[1], r[2], r[3]);
    rotated = false;
    if (const Value* v = entry.find("rotated")) {
        if (!v->isBool()) {
            fault = "has a \"rotated\" that is not a boolean";
            return false;
        }
        rotated = v->asBool();
    }
    offset = Vec2();
    if (const Value* v = entry.find("offset")) {
        float o[2];
        if (!readNumbers(*v, 2, o)) {
            fault = "has an \"offset\" that is not [x, y]";
            return false;
        }
        offset = Vec2(o[0], o[1]);
    }
    // Without a "sourceSize" the frame counts as untrimmed.
    sourceSize = rect.size;
    if (const Value* v = entry.find("sourceSize")) {
        float s[2];
        if (!readNumbers(*v, 2, s) || s[0] < 0 || s[1] < 0) {
            fault = "has a \"sourceSize\" that is not [w, h]";
            return false;
        }
        sourceSize = Size(s[0], s[1]);
    }
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    return addSheet(plistName, false);
}

bool SpriteFrameCache::addPreferredSpriteFramesWithFile(const std::string& plistName) {
    return addSheet(plistName, true);
}

bool SpriteFrameCache::addSheet(const std::string& plistName, bool preferred) {
    if (sheets_.count(plistName)) return true;
    bool found = false;
    std::string text = FileUtils::instance().getDataFromFile(plistName, &found);
    if (!found) {
        ENG_LOGE(kTag, "sprite sheet '%s' not found", plistName.c_str());
        return false;
    }
    Value root;
    std::string error;
    if (!parseJson(text, root, &error)) {
        ENG_LOGE(kTag, "sprite sheet '%s' is not JSON: %s", plistName.c_str(), error.c_str());
        return false;
    }
    const Value* frames = root.find("frames");
    const Value* textureMember = root.find("texture");
    if (!root.isDictionary() || !frames || !frames->isDictionary() ||
        (textureMember && (!textureMember->isString() || textureMember->stringRef().empty()))) {
        ENG_LOGE(kTag, "sprite sheet '%s' needs {\"texture\": name, \"frames\": {...}}", plistName.c_str());
        return false;
    }
    std::string textureName;
    if (textureMember) {
        textureName = textureMember->stringRef();
    } else {  // like the sheet, with the image's extension
        size_t dot = plistName.find_last_of('.');
        size_t slash = plistName.find_last_of('/');
        textureName = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                          ? plistName + ".png"
                          : plistName.substr(0, dot) + ".png";
    }
    Texture2D* texture = TextureCache::instance().addImage(resolveTextureName(textureName, plistName));

    auto& added = sheets_[plistName];
    if (preferred) preferredSheets_.insert(plistName);
    auto& into = preferred ? preferredFrames_ : frames_;
    for (const auto& [name, entry] : frames->dictionaryItems()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size sourceSize;
        const char* fault = "";
        if (!parseFrame(entry, rect, rotated, offset, sourceSize, fault)) {
            ENG_LOGE(kTag, "sprite sheet '%s': frame '%s' %s; skipped", plistName.c_str(), name.c_str(),
                     fault);
            continue;
        }
        RefPtr<SpriteFrame> frame =
            RefPtr<SpriteFrame>::adopt(new SpriteFrame(texture, rect, rotated, offset, sourceSize));
        into[name] = frame;
        added.emplace_back(name, frame);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Such a frame is recorded under no sheet, so removing a sheet leaves it in place even when
    // their names match.
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* frame = findSpriteFrame(name);
    // insert reports true only for a name not yet in the set, so a lookup repeated every frame
    // does not flood the log.
    if (!frame && warned_.insert(name).second) ENG_LOGW(kTag, "sprite frame '%s' not found", name.c_str());
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto preferred = preferredFrames_.find(name);
    if (preferred != preferredFrames_.end()) return preferred->second.get();
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    preferredFrames_.clear();
    preferredSheets_.clear();
    sheets_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
    auto sheet = sheets_.find(plistName);
    if (sheet == sheets_.end()) return;
    auto& from = preferredSheets_.erase(plistName) ? preferredFrames_ : frames_;
    // A later sheet may have replaced a name: only the frames this sheet made go.
    for (const auto& [name, frame] : sheet->second) {
        auto it = from.find(name);
        if (it != from.end() && it->second.get() == frame.get()) from.erase(it);
    }
    sheets_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    preferredFrames_.erase(name);
    frames_.erase(name);
}

}  // namespace eng
