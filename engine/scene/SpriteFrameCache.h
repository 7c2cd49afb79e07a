// Sprite frames by name, filled from sheet files. A sheet is JSON:
//   {"texture": "char/mon_BC_01.png",
//    "frames": {"name.png": {"rect": [x, y, w, h], "rotated": false, "offset": [x, y], "sourceSize": [w,
//    h]}}}
// "rect" is in texture pixels from the image's top-left, with the upright size of the frame; "rotated",
// "offset" and "sourceSize" are optional. The texture name is tried as given, then beside the sheet.
// Sheets are outside input: a broken one is reported and skipped, never trusted.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
  public:
    /// The process-wide cache; main thread only.
    static SpriteFrameCache& instance();

    /// Loads every frame of the sheet `plistName` (resolved through FileUtils). A sheet already loaded is
    /// not read again. A missing or malformed sheet logs one Error naming it and adds nothing; a frame with
    /// wrong member types is skipped with one Error. Answers whether the sheet is (now) loaded.
    bool addSpriteFramesWithFile(const std::string& plistName);
    /// The same for a sheet whose frames win over every frame of the same name, whenever that was or is
    /// loaded: a language's pictures with words replace the default ones without regard to load order.
    /// Removing the sheet shows the default frames again.
    bool addPreferredSpriteFramesWithFile(const std::string& plistName);
    /// Whether `plistName` was loaded (by the name given to addSpriteFramesWithFile).
    bool isSheetLoaded(const std::string& plistName) const { return sheets_.count(plistName) != 0; }
    /// Adds or replaces one frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame `name`; null when absent (logged once per name, Warn).
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    /// The same lookup without a log line (for callers that try a name before treating it as a file).
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    /// Drops every frame and forgets every sheet.
    void removeSpriteFrames();
    /// Drops the frames the sheet added (those still its own) and forgets the sheet.
    void removeSpriteFramesFromFile(const std::string& plistName);
    /// Drops one frame; sprites showing it keep theirs.
    void removeSpriteFrameByName(const std::string& name);
    size_t frameCount() const { return frames_.size() + preferredFrames_.size(); }

  private:
    SpriteFrameCache() = default;
    bool addSheet(const std::string& plistName, bool preferred);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, RefPtr<SpriteFrame>> preferredFrames_;  // looked up before frames_
    std::set<std::string> preferredSheets_;
    // sheet -> the frames it added, by name
    std::map<std::string, std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>> sheets_;
    std::set<std::string> warned_;  // missing frame names already logged
};

}  // namespace eng
