// A contact sheet: many screen pictures scaled down into one labelled grid PNG, so the look of every
// screen can be reviewed at a glance. Captions are drawn with the game's own font (it has Hangul).
#pragma once

#include <string>
#include <vector>

namespace render_testing {

struct ContactSheetEntry {
    std::string caption;
    std::string picturePath;  ///< a PNG; a missing or unreadable one leaves a marked empty cell
};

struct ContactSheetLayout {
    int columns = 8;
    int cellWidth = 160;  ///< a quarter of the 640 x 960 screen
    int cellHeight = 240;
    int captionHeight = 24;
    int margin = 8;
};

/// Writes `entries` as a grid under `title` to `outPath`; false when the sheet could not be written.
bool writeContactSheet(const std::vector<ContactSheetEntry>& entries, const std::string& title,
                       const std::string& fontPath, const std::string& outPath,
                       const ContactSheetLayout& layout = {});

}  // namespace render_testing
