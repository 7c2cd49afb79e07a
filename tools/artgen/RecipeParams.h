// Read access to a manifest entry's recipe parameters with defaults. An unknown colour name is not
// silently replaced: it is remembered, and the picture fails with a message naming it.
#pragma once

#include <json/json.h>

#include <string>

#include "tools/artgen/Palette.h"

namespace artgen {

class RecipeParams {
public:
    explicit RecipeParams(const Json::Value& entry) : entry_(entry) {}

    std::string str(const char* key, const std::string& fallback = "") const;
    double num(const char* key, double fallback) const;
    int integer(const char* key, int fallback) const;
    bool flag(const char* key, bool fallback) const;
    /// The palette colour named by `key`, else the palette colour `fallback`.
    Rgb color(const char* key, const char* fallback) const;
    /// Colour of a creature grade letter S, A, B or C (C for anything else).
    Rgb gradeColor(const std::string& grade) const;

    /// Marks the picture as failed (the first message is kept).
    void fail(const std::string& message) const {
        if (error_.empty()) error_ = message;
    }
    /// Empty unless a parameter was unusable (an unknown colour, shape, ...).
    const std::string& error() const { return error_; }

private:
    const Json::Value& entry_;
    mutable std::string error_;
};

}  // namespace artgen
